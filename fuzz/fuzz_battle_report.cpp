// The battle report on arbitrary input: the bytes as a report text, and as
// a reply body for both battle kinds. Never crashes; what it reads stays
// within the caps; the same input always reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "fight/FightReport.h"

namespace {

void check(const FightReport& r) {
    if (r.operations.size() > FightReport::kMaxOperations) std::abort();
    for (const FightOperation& op : r.operations) {
        if (op.states.size() > FightReport::kMaxStatesPerOperation) std::abort();
        if (op.type == "FI_ZT" && (op.target != 0 || !op.states.empty())) std::abort();
    }
    for (const FightPlace& p : r.places) {
        if (!p.filled && !(p == FightPlace())) std::abort();
        if (p.filled && p.name == "0") std::abort();
    }
    if (!r.result.items.isArray()) std::abort();
    if (r.result.isNotCampaign != 0 && r.result.isNotCampaign != 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    FightReport a;
    FightReport::parseReport(text, a);
    check(a);
    FightReport b;
    FightReport::parseReport(text, b);
    if (!(a.places == b.places) || !(a.operations == b.operations)) std::abort();

    Json::Value body;
    if (jsonParse(text, body)) {
        const FightReport campaign = FightReport::parse(body, 20019);
        check(campaign);
        if (campaign.result.isNotCampaign != 0 || campaign.result.score != -1) std::abort();
        const FightReport arena = FightReport::parse(body, 22006);
        check(arena);
        if (arena.result.isNotCampaign != 1) std::abort();
        if (!(campaign.operations == arena.operations)) std::abort();
        FightResultData::read(body, 60024);
    }
    return 0;
}
