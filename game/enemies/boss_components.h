#pragma once

namespace ballrun {

// The bosses and their parts, by the class names level content uses.
void RegisterBossComponents();

}  // namespace ballrun
