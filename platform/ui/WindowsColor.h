#pragma once

#include <cstdint>

#include <QColor>

// Colours are kept as Windows colour numbers: 0x00BBGGRR.
inline QColor colorFromWindows(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline std::uint32_t windowsFromColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}
