#pragma once

namespace ballrun {

// The ball's room (ThemeUI) and the handlers its editor's content binds to.
void RegisterDecorationComponents();

}  // namespace ballrun
