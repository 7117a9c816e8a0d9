#include "LanguageTexts.h"

#include "StringTable.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ardok {

int LanguageTexts::SlotOf(int n) {
    const auto* it = std::find(kReadTextNumbers.begin(), kReadTextNumbers.end(), n);
    return it == kReadTextNumbers.end() ? -1 : static_cast<int>(it - kReadTextNumbers.begin());
}

const std::string& LanguageTexts::operator[](int n) const {
    static const std::string empty;
    const int slot = SlotOf(n);
    return slot < 0 ? empty : slots_[slot];
}

void LanguageTexts::Set(int n, std::string text) {
    const int slot = SlotOf(n);
    if (slot >= 0) {
        slots_[slot] = std::move(text);
    }
}

void LanguageTexts::Clear() {
    for (auto& slot : slots_) {
        slot.clear();
    }
}

void LoadLanguageTexts(LanguageTexts& texts, int language) {
    // A language number edited into the settings can be anything; one whose
    // ids would not fit an int simply has no texts.
    const bool idsFit = language >= INT_MIN / 1000 + 1 && language <= INT_MAX / 1000 - 1;
    for (const int n : kReadTextNumbers) {
        const auto text = idsFit ? LookupString(language * 1000 + n) : std::nullopt;
        texts.Set(n, text ? std::string(*text) : std::string());
    }
}

} // namespace ardok
