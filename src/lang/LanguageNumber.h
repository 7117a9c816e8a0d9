#pragma once

namespace ardok {

// Language numbers as stored in the settings and used in string ids.
enum LanguageNumber : int {
    Slovene = 1,
    English = 2,
    German = 3,
    Spanish = 4,
    Portuguese = 5,
};

} // namespace ardok
