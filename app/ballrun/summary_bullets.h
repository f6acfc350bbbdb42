#pragma once
// The level section's count of monster bullets alive at the moment of the summary.

namespace ballrun {

int LiveBulletCount();

}  // namespace ballrun
