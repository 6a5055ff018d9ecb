#pragma once

// The programs name Windows fonts; this maps them to the free fonts installed here.
void installFontSubstitutes();
