#pragma once

namespace ballrun {

// The skin store's components and the handlers its content binds to.
void RegisterSkinsComponents();

}  // namespace ballrun
