#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace tickvane::service {

// The name and the number under which a service knows a ticker. The number scales its volumes: the service sends
// them divided by it, and the program multiplies them back.
struct ServiceSymbol {
    std::string symbol;
    int number = 1;
};

// The [Symbols] and [Markets] of a service's own settings file, "<service>.ini" in the home. Keys are cut to 16
// characters and compared exactly; of two equal keys the later one holds.
class ServiceTables {
public:
    ServiceTables() = default;
    explicit ServiceTables(const platform::IniText& file);

    // Both tables are empty without a service or its file.
    [[nodiscard]] static ServiceTables Load(std::string_view service);

    [[nodiscard]] std::optional<ServiceSymbol> Symbol(std::string_view ticker) const;
    [[nodiscard]] std::optional<std::string> Market(std::string_view code) const;

private:
    std::map<std::string, ServiceSymbol, std::less<>> symbols_;
    std::map<std::string, std::string, std::less<>> markets_;
};

}  // namespace tickvane::service
