#include "shared/controls/product_info.h"

#include "product_config.h"

namespace tickvane::shared {

const ProductInfo& GetProductInfo() {
    static constexpr ProductInfo kInfo{
        .suite = "Tickvane",
        .version = TICKVANE_VERSION,
        .copyright = TICKVANE_COPYRIGHT,
        .phone = TICKVANE_SUPPORT_PHONE,
        .fax = TICKVANE_SUPPORT_FAX,
        .supportMail = TICKVANE_SUPPORT_MAIL,
        .homePage = TICKVANE_HOME_PAGE,
        .supportPage = TICKVANE_SUPPORT_PAGE,
        .updatesPage = TICKVANE_UPDATES_PAGE,
    };
    return kInfo;
}

}  // namespace tickvane::shared
