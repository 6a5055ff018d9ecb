#pragma once

#include "platform/WindowLife.h"

// Updater's single window; the download comes later, it only opens with its caption.
class Main : public ProgramWindow {
    Q_OBJECT
public:
    explicit Main(WindowLife& life);
};
