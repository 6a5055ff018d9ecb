#pragma once

// Shows the busy cursor over the program's windows while it lives, for work that may have to
// wait (a database another program holds, for one).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
