#pragma once
// The six prayer names shown in the windows, index 0 Fajr .. 5 Isha, and
// the font of their Arabic captions.

#include "state/names.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstddef>

namespace duskwheel::ui {

// The core's tables as the windows show them.
inline const std::array<QString, 6>& LatinPrayerNames() {
    static const std::array<QString, 6> table = [] {
        std::array<QString, 6> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = QString::fromLatin1(names::kPrayers[i].data(),
                                           static_cast<qsizetype>(names::kPrayers[i].size()));
        }
        return texts;
    }();
    return table;
}

inline const std::array<QString, 6>& ArabicPrayerNames() {
    static const std::array<QString, 6> table = [] {
        std::array<QString, 6> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = QString::fromUtf8(names::kArabicPrayers[i].data(),
                                         static_cast<qsizetype>(names::kArabicPrayers[i].size()));
        }
        return texts;
    }();
    return table;
}

// A font for the Arabic captions: the original's "Traditional Arabic" where
// it exists, else the Naskh and Sans faces of the Noto set that the set-up
// installs; Qt falls back further on its own.
QFont ArabicFont(int pixelSize, bool bold);

} // namespace duskwheel::ui
