#pragma once
// The store catalogue: the skins on sale and how each is obtained. Held as JSON text in
// MainModel::storeConfig and parsed anew by each reader. A missing key reads as 0, empty
// text or an empty array; a value of the wrong type (or a number with a fraction) reads the
// same way; a whole number beyond 32 bits reads as the nearest 32-bit one; a text that is not
// JSON gives an empty catalogue (logged once per parse).

#include <string>
#include <string_view>
#include <vector>

namespace ballrun {

struct PremiumSkinConfig {
    int id = 0;
    int skin = 0;
    int coin_ads = 0;
};

struct CoinSkinConfig {
    int id = 0;
    int price = 0;
    int skin = 0;
    int coin_ads = 0;
};

struct RescueSkinConfig {
    int id = 0;
    int skin = 0;
    int level = 0;
    int coin_ads = 0;
};

struct PackageConfig {
    int id = 0;
    std::string name;
    std::string description;
};

struct StoreConfig {
    std::vector<PremiumSkinConfig> premium_skins;
    std::vector<CoinSkinConfig> coin_skins;
    std::vector<RescueSkinConfig> rescue_skins;
    std::vector<PackageConfig> package;

    static StoreConfig Parse(std::string_view json);
};

}  // namespace ballrun
