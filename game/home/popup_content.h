#pragma once
// What a popup's own component implements to receive the data its open request carried (the
// store: the catalogue text). The popup manager hands it over before the popup shows.

#include <any>

namespace ballrun {

class PopupContent {
  public:
    virtual ~PopupContent() = default;
    virtual void OnPopupData(const std::any& data) = 0;
};

}  // namespace ballrun
