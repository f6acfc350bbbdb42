#pragma once

namespace ballrun {

// Registers the moving platforms and their spikes (elevators, clouds, islands, spike strips,
// falling spikes, pillars) and the rail with its cart.
void RegisterPlatformComponents();

}  // namespace ballrun
