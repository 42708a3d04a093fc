// The game's page in the app store, opened by the rate buttons.
#pragma once

#include <string>

namespace pt {

class StoreLink {
public:
    static const std::string STORE_HOST;
    static const std::string PACKAGE_ID;
    static const std::string androidURL;

    static void Rate();
};

}  // namespace pt
