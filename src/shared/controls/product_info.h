#pragma once

#include <string_view>

// What the build says of the suite and its maker. The contact values are options of the build.
namespace tickvane::shared {

struct ProductInfo {
    std::string_view suite;
    std::string_view version;
    std::string_view copyright;
    std::string_view phone;
    std::string_view fax;
    std::string_view supportMail;
    std::string_view homePage;
    std::string_view supportPage;
    std::string_view updatesPage;
};

[[nodiscard]] const ProductInfo& GetProductInfo();

}  // namespace tickvane::shared
