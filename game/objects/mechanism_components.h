#pragma once

namespace ballrun {

// Registers the doors, key locks, levers and pressure plates with the component registry.
void RegisterMechanismComponents();

}  // namespace ballrun
