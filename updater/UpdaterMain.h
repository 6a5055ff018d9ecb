#pragma once

#include "platform/ui/WindowLife.h"

// Updater's single window; the download comes later, it only opens with its caption.
class Main : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "Main";

    explicit Main(WindowLife& life);
};
