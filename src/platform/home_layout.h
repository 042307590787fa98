#pragma once

#include <span>
#include <string_view>

// The first start of a program: what a new home gets, and how programs that start together take turns laying it out.
namespace tickvane::platform {

// One thing that a home must have. A step adds what is missing and never overwrites; it runs at every start, so that
// a home laid out by an older version gains what a newer one ships.
struct HomeStep {
    std::string_view what;  // for the message when it fails, as in "Cannot prepare <what> in <home>"
    bool (*run)();
};

// Makes the home and, under a lock that programs starting together take in turn, runs the steps that every program
// shares (the profile with its data directories, then win.ini) and then `steps`, in order, so later steps may rely on
// earlier ones. A step that fails is named in the log and on standard error, and the others still run. False if
// anything could not be made. The profile is read again afterwards.
[[nodiscard]] bool PrepareHome(std::span<const HomeStep> steps);

// The profile and the data directories that it names in the home.
[[nodiscard]] bool PrepareProfile();

// win.ini with month/day/year and '/', the defaults of the date text.
[[nodiscard]] bool PrepareIntlSettings();

}  // namespace tickvane::platform
