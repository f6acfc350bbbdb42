#include "app/ballrun/summary_run_end.h"

#include <nlohmann/json.hpp>

namespace ballrun {

void AddRunEndSummary(nlohmann::json& summary, ExitStatus status, const std::string& until,
                      bool untilReached) {
    summary["exitStatus"] = ToExitCode(status);
    if (!until.empty()) summary["until"] = {{"condition", until}, {"reached", untilReached}};
}

}  // namespace ballrun
