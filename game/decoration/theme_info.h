#pragma once
// The room's catalogue: the price in coins of each item, per slot list ("wall", "bed",
// "curtains", "deco_right", "deco_left", "deco", "paint"). It only prices items; which items
// a slot offers is the room's content. A text that is not a JSON object, a slot's list that
// is missing or not a list, and a record without a picture name are logged with their place
// and read as empty; a negative price is logged and read as 0, so no purchase pays the player.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ballrun {

struct DecoInfo {
    std::string sprite_name;
    int price = 0;
};

struct ThemeInfo {
    std::map<std::string, std::vector<DecoInfo>, std::less<>> lists;

    // The list of `key`, empty when the catalogue has none.
    const std::vector<DecoInfo>& List(std::string_view key) const;

    // `source` names the text in log lines ("catalogue/theme.json").
    static ThemeInfo Parse(std::string_view json, std::string_view source);
    static constexpr const char* kLists[] = {"wall",      "bed",  "curtains", "deco_right",
                                             "deco_left", "deco", "paint"};
};

}  // namespace ballrun
