#pragma once

// While it lives, the pointer is the busy one over every window of the program: for work done
// at once that may take longer than half a second (a list of 100,000 rows written as CSV). The
// pointer has changed on the screen before the work starts.
class CursorOcupat
{
public:
    CursorOcupat();
    ~CursorOcupat();
    CursorOcupat(const CursorOcupat&) = delete;
    CursorOcupat& operator=(const CursorOcupat&) = delete;
};
