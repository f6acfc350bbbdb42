#pragma once

namespace ballrun {

// The popup manager, the popups and the handlers their controls bind to.
void RegisterPopupComponents();

}  // namespace ballrun
