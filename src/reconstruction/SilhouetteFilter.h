#pragma once
// Cleaning of silhouette images before their distance fields are built.
// Pixels are 3 bytes, pixel (x, y) at byte 3 (y W + x): foreground where
// byte 0 is set, a marker where only byte 1 is set, white where all three
// are 255.

class CSilhouetteFilter {
public:
    // Closes gaps (fill set: runs of at most nMaxRun non-foreground pixels
    // between foreground pixels become white) or removes specks (fill clear:
    // foreground runs of at most nMaxRun become black), first along the rows,
    // then along the columns. The run counter carries over from the end of one
    // row (column) to the next: a fill along the rows may reach back onto the
    // end of the previous row; a fill along a column never reaches above the
    // first row. Prints "Filter image ok.." and returns whether the image held
    // a marker pixel before filling.
    static bool FilterImage(int nWidth, int nHeight, unsigned char* pPixels, int nMaxRun, bool bFill);

    // Paints the nRun pixels before (x, y) along the row (in row-major order)
    // or above it in its column (only those inside the image), black or white.
    static void FillRun(int x, int y, int nRun, int nWidth, int nHeight, unsigned char* pPixels,
                        bool bHorizontal, bool bBlack);

    // Thins runs of white pixels to red, keeping a white pixel only where
    // foreground lies within four pixels above and below it. Positions beyond
    // the image hold no foreground.
    static void CleanMarkerPixels(int nWidth, int nHeight, unsigned char* pPixels);
};
