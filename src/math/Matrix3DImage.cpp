/*
 * Image operations on page 1 of a CMatrix3D: central-difference gradients, gradient vector flow,
 * binary dilation and erosion, hole filling, flood fill, subtraction and a Gaussian kernel. Most
 * functions copy page 1 into a row-major std::vector, either through PageOne or pixel by pixel,
 * work on that buffer and then write the output with SetPageOne, or with Zeros followed by Pixel.
 * Gradient, GradientVectorFlow, DilateBinary and ErodeBinary finish reading their input before
 * they resize any output. GradientVectorFlow normalises the edge map and passes raw buffers to
 * ComputeGVF, which iterates on pgDmatrix arrays through Laplacian. Each pgDmatrix array is
 * released with FreeDmatrix using the same low row index.
 */
#include "math/Matrix3DImage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "math/Matrix3D.h"
#include "platform/MessageBox.h"

namespace {

// True only when all three dimensions are positive. Callers test it before any Pixel call, so an
// empty matrix, or one with rows and columns but no page, is never indexed.
bool HasPixels(const CMatrix3D& M) { return M.GetRows() > 0 && M.GetCols() > 0 && M.GetPages() > 0; }

// 0-based pixel access to page 1.
double Pixel(const CMatrix3D& M, int r, int c) { return M.Get(r + 1, c + 1); }
// Both overloads add 1 to each index, so Get and At are addressed from 1. This overload returns a
// reference for writing.
double& Pixel(CMatrix3D& M, int r, int c) { return M.At(r + 1, c + 1); }

// Page 1 as a row-major buffer and back.
std::vector<double> PageOne(const CMatrix3D& M) {
    const int R = M.GetRows(), C = M.GetCols();
    // The size is computed in size_t so that R * C cannot overflow int. Element (r, c) sits at r *
    // C + c.
    std::vector<double> values(static_cast<size_t>(R) * C);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) values[static_cast<size_t>(r) * C + c] = Pixel(M, r, c);
    return values;
}

void SetPageOne(CMatrix3D& M, int R, int C, const std::vector<double>& values) {
    // The matrix becomes R x C x 1, so any further pages are dropped. values must hold at least R
    // * C entries, and every element is overwritten.
    M.Resize(R, C, 1);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) Pixel(M, r, c) = values[static_cast<size_t>(r) * C + c];
}

// Laplacian L(X) = mean of the neighbours - X, the neighbours following the
// Neumann rule at the border: an edge pixel counts its inward neighbour
// twice, a corner pixel averages its two neighbours. rows, cols >= 2.
void Laplacian(double** X, double** L, int rows, int cols) {
    // R and C are the last valid indices, not counts. Example: X is 0 everywhere except X[1][1] =
    // 4. Then pixel (0, 1) gets mean (4 + 4 + 0 + 0) / 4 = 2 and L = 2, while pixel (1, 1) gets
    // mean 0 and L = -4.
    const int R = rows - 1, C = cols - 1;
    for (int r = 0; r <= R; ++r)
        for (int c = 0; c <= C; ++c) {
            const bool top = r == 0, bottom = r == R, left = c == 0, right = c == C;
            const bool rowEdge = top || bottom, colEdge = left || right;
            const int inR = top ? 1 : R - 1;  // inward row for a top/bottom pixel
            // When rows or cols is 2, the inward index of one border is the other border. For
            // example, with cols 2, left pixels read column 1 and right pixels read column 0.
            const int inC = left ? 1 : C - 1;
            double mean;
            if (rowEdge && colEdge) {
                mean = (X[r][inC] + X[inR][c]) * 0.5;
            } else if (rowEdge) {
                mean = (X[inR][c] + X[inR][c] + X[r][c - 1] + X[r][c + 1]) * 0.25;
            } else if (colEdge) {
                mean = (X[r][inC] + X[r][inC] + X[r - 1][c] + X[r + 1][c]) * 0.25;
            } else {
                mean = (X[r - 1][c] + X[r + 1][c] + X[r][c - 1] + X[r][c + 1]) * 0.25;
            }
            // X is only read, so X and L must be different arrays for every pixel to use the old
            // values.
            L[r][c] = mean - X[r][c];
        }
}

}  // namespace

bool Gradient(const CMatrix3D& M, CMatrix3D& gx, CMatrix3D& gy) {
    const int R = M.GetRows(), C = M.GetCols();
    // A one-sided difference needs two pixels in each direction. The function returns before gx or
    // gy is touched.
    if (R < 2 || C < 2 || M.GetPages() < 1) return false;
    std::vector<double> x(static_cast<size_t>(R) * C), y(x.size());
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const size_t i = static_cast<size_t>(r) * C + c;
            // x runs along the columns and y along the rows. Example: a row holding 1, 4, 9 gives
            // x = 3, (9 - 1) / 2 = 4 and 5.
            if (c == 0) x[i] = Pixel(M, r, 1) - Pixel(M, r, 0);
            else if (c == C - 1) x[i] = Pixel(M, r, C - 1) - Pixel(M, r, C - 2);
            else x[i] = (Pixel(M, r, c + 1) - Pixel(M, r, c - 1)) * 0.5;
            if (r == 0) y[i] = Pixel(M, 1, c) - Pixel(M, 0, c);
            else if (r == R - 1) y[i] = Pixel(M, R - 1, c) - Pixel(M, R - 2, c);
            else y[i] = (Pixel(M, r + 1, c) - Pixel(M, r - 1, c)) * 0.5;
        }
    // Both outputs are written only after x and y are complete, so M may itself be gx or gy.
    SetPageOne(gx, R, C, x);
    SetPageOne(gy, R, C, y);
    return true;
}

double** pgDmatrix(int nrl, int nrh, int ncl, int nch) {
    // The extents are computed in long long so that nrh - nrl + 1 cannot overflow int.
    const long long rows = static_cast<long long>(nrh) - nrl + 1;
    const long long cols = static_cast<long long>(nch) - ncl + 1;
    void* block = nullptr;
    // The block needs (rows + rows * cols) * sizeof(double) bytes. Requiring cols <= (SIZE_MAX /
    // sizeof(double) - rows) / rows keeps that total within size_t. An empty or negative extent
    // leaves block null and takes the failure path.
    if (rows > 0 && cols > 0 &&
        static_cast<std::uint64_t>(cols) <= (SIZE_MAX / sizeof(double) - rows) / static_cast<std::uint64_t>(rows)) {
        // Pointers and doubles have the same size and alignment here, so the
        // elements can follow the row pointers directly.
        static_assert(sizeof(double*) == sizeof(double), "row pointers and elements share one block");
        // One allocation holds the rows row pointers first, with rows * cols doubles after them.
        block = std::malloc(static_cast<size_t>(rows) * sizeof(double*) + static_cast<size_t>(rows * cols) * sizeof(double));
    }
    if (!block) {
        platform::MessageBox("allocation failure 1 in pgDmatrix()", "error");
        return nullptr;
    }
    double** m = static_cast<double**>(block);
    double* elements = reinterpret_cast<double*>(m + rows);
    // Each row pointer is shifted by -ncl, so m[i][ncl] is the first element of row i.
    for (long long i = 0; i < rows; ++i) m[i] = elements + i * cols - ncl;
    // The shift by -nrl makes m[nrl] the first row pointer. For example, with nrl = 1, m[1] is the
    // block's first pointer.
    return m - nrl;
}

void FreeDmatrix(double** m, int nrl) {
    // Undoes the -nrl shift to recover the allocated block, so nrl must match the pgDmatrix call.
    // A null m is ignored.
    if (m) std::free(m + nrl);
}

bool ComputeGVF(const double* edge, int rows, int cols, double mu, int iterations, double* u, double* v) {
    if (rows < 2 || cols < 2) return false;
    const int R = rows - 1, C = cols - 1;
    double** fx = pgDmatrix(0, R, 0, C);
    // fy is only attempted when fx exists, and both failure cases reach the same cleanup.
    double** fy = fx ? pgDmatrix(0, R, 0, C) : nullptr;
    if (!fy) {
        FreeDmatrix(fx, 0);
        return false;
    }
    for (int r = 0; r <= R; ++r)
        for (int c = 0; c <= C; ++c) {
            const double* g = edge + static_cast<size_t>(r) * cols;
            // Unlike Gradient, the border columns get 0.0 rather than a one-sided difference.
            // Example: a row holding 0, 2, 6 gives 0, 3, 0.
            fx[r][c] = (c == 0 || c == C) ? 0.0 : (g[c + 1] - g[c - 1]) * 0.5;
            // g[c + cols] and g[c - cols] are the pixels directly below and above in the row-major
            // edge buffer.
            fy[r][c] = (r == 0 || r == R) ? 0.0 : (g[c + static_cast<size_t>(cols)] - g[c - static_cast<size_t>(cols)]) * 0.5;
        }

    // The array starts as all null, so after a partial allocation FreeDmatrix can be called on
    // every slot and simply skips the ones never allocated.
    double** work[8] = {};
    bool allocated = true;
    for (double**& w : work) {
        w = pgDmatrix(0, R, 0, C);
        if (!w) {
            allocated = false;
            break;
        }
    }
    if (!allocated) {
        for (double** w : work) FreeDmatrix(w, 0);
        FreeDmatrix(fx, 0);
        FreeDmatrix(fy, 0);
        return false;
    }
    double** U = work[0];
    double** V = work[1];
    double** Lu = work[2];
    double** Lv = work[3];
    double** b = work[4];
    double** c1 = work[5];
    double** c2 = work[6];
    double** m = work[7];  // mu at every pixel
    for (int r = 0; r <= R; ++r)
        for (int c = 0; c <= C; ++c) {
            // b is the squared edge-gradient magnitude. U and V start at the edge gradient, and c1
            // and c2 are the constant terms b * fx and b * fy of each update.
            b[r][c] = fx[r][c] * fx[r][c] + fy[r][c] * fy[r][c];
            U[r][c] = fx[r][c];
            V[r][c] = fy[r][c];
            c1[r][c] = b[r][c] * fx[r][c];
            c2[r][c] = b[r][c] * fy[r][c];
            m[r][c] = mu;
        }
    FreeDmatrix(fx, 0);
    FreeDmatrix(fy, 0);

    for (int k = 1; k <= iterations; ++k) {
        Laplacian(U, Lu, rows, cols);
        Laplacian(V, Lv, rows, cols);
        for (int r = 0; r <= R; ++r)
            for (int c = 0; c <= C; ++c) {
                // Because L is the neighbour mean minus X, 4 * L equals the four-neighbour sum
                // minus 4 * X. Both Laplacians come from the previous U and V, so updating U and V
                // in place here is fine.
                U[r][c] = (1.0 - b[r][c]) * U[r][c] + 4.0 * m[r][c] * Lu[r][c] + c1[r][c];
                V[r][c] = (1.0 - b[r][c]) * V[r][c] + 4.0 * m[r][c] * Lv[r][c] + c2[r][c];
            }
        // Iteration numbers are printed in fields of width 5, with a line break after every 15.
        std::printf("%5d", k);
        if (k % 15 == 0) std::printf("\n");
    }
    // The final newline and flush happen even when iterations is 0 or negative, in which case U
    // and V stay at the edge gradient.
    std::printf("\n");
    std::fflush(stdout);

    for (int r = 0; r <= R; ++r)
        for (int c = 0; c <= C; ++c) {
            // u and v must each hold rows * cols doubles and are written row-major.
            u[static_cast<size_t>(r) * cols + c] = U[r][c];
            v[static_cast<size_t>(r) * cols + c] = V[r][c];
        }
    for (double** w : work) FreeDmatrix(w, 0);
    return true;
}

bool GradientVectorFlow(const CMatrix3D& f, double mu, int iterations, CMatrix3D& u, CMatrix3D& v) {
    const int R = f.GetRows(), C = f.GetCols();
    // The border rule of the flow needs an inward neighbour on every side.
    if (R < 2 || C < 2 || f.GetPages() < 1) return false;
    std::vector<double> g = PageOne(f);  // f may be u or v: read it first
    // u and v are zeroed before the range check, which is why a constant edge map leaves them zero
    // instead of unchanged.
    Zeros(R, C, 1, u);
    Zeros(R, C, 1, v);

    // The range starts from the first pixel, so any image has a true one.
    double fmax = g[0], fmin = g[0];
    for (double x : g) {
        if (x > fmax) fmax = x;
        if (x < fmin) fmin = x;
    }
    // A constant map would divide by zero in the normalisation below.
    if (fmax == fmin) {
        platform::MessageBox("Edge map is a constant image.", "error");
        return false;
    }
    // Example: with fmin 2 and fmax 10, the value 6 becomes (6 - 2) / 8 = 0.5, so the map spans
    // exactly [0, 1].
    for (double& x : g) x = (x - fmin) / (fmax - fmin);

    std::vector<double> U(g.size()), V(g.size());
    // On failure, u and v remain the R x C x 1 zero matrices made above.
    if (!ComputeGVF(g.data(), R, C, mu, iterations, U.data(), V.data())) return false;
    SetPageOne(u, R, C, U);
    SetPageOne(v, R, C, V);
    return true;
}

void DilateBinary(const CMatrix3D& in, const int* mode, CMatrix3D& out) {
    const int R = in.GetRows(), C = in.GetCols();
    std::vector<double> result(static_cast<size_t>(R) * C, 0.0);
    // A null mode reads as 0, which matches no element and so gives an all-zero result.
    const int m = mode ? *mode : 0;
    if ((m == 3 || m == 5) && HasPixels(in)) {
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                if (Pixel(in, r, c) == 0.0) continue;
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc) {
                        // reach is the Manhattan distance. Mode 3 therefore marks the 5-pixel
                        // plus, and mode 5 the 13-pixel diamond inside the 5 x 5 window. Example:
                        // in mode 3, a lone pixel at (0, 0) sets (0, 0), (1, 0) and (0, 1), since
                        // the rest of the plus lies outside the image.
                        const int reach = std::abs(dr) + std::abs(dc);
                        const bool inElement = m == 3 ? reach <= 1 : reach <= 2;
                        const int rr = r + dr, cc = c + dc;
                        if (inElement && rr >= 0 && rr < R && cc >= 0 && cc < C)
                            result[static_cast<size_t>(rr) * C + cc] = 1.0;
                    }
            }
    }
    const int pages = in.GetPages();
    // out keeps in's page count, but only page 1 is filled. For an input with no page, out gets no
    // pixels at all.
    Zeros(R, C, pages, out);
    if (pages > 0)
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) Pixel(out, r, c) = result[static_cast<size_t>(r) * C + c];
}

void ErodeBinary(const CMatrix3D& in, const int* mode, CMatrix3D& out) {
    const int R = in.GetRows(), C = in.GetCols();
    std::vector<double> result(static_cast<size_t>(R) * C, 0.0);
    if (mode && *mode == 3 && HasPixels(in)) {
        // Positions outside the image do not count as background, so the border never erodes a
        // pixel. A 1 x 1 foreground image stays 1.0.
        auto background = [&](int r, int c) { return r >= 0 && r < R && c >= 0 && c < C && Pixel(in, r, c) == 0.0; };
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
                if (Pixel(in, r, c) != 0.0 && !background(r - 1, c) && !background(r + 1, c) &&
                    !background(r, c - 1) && !background(r, c + 1))
                    result[static_cast<size_t>(r) * C + c] = 1.0;
    }
    const int pages = in.GetPages();
    Zeros(R, C, pages, out);
    if (pages > 0)
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) Pixel(out, r, c) = result[static_cast<size_t>(r) * C + c];
}

void FillHoles(const CMatrix3D& in, CMatrix3D& out) {
    CopyMatrix(in, out);
    if (!HasPixels(out)) return;
    const int R = out.GetRows(), C = out.GetCols();
    // 2.0 marks background reached from the border; foreground becomes 1.0
    // first so that a foreground pixel holding 2.0 is not taken for a mark.
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (Pixel(out, r, c) != 0.0) Pixel(out, r, c) = 1.0;
    // Each sweep marks 0.0 pixels that lie on the border or touch a 2.0 mark through one of their
    // four neighbours. Sweeps repeat until nothing changes. In one top-left to bottom-right sweep
    // a mark can travel far down and right, but spreading up or left takes further sweeps.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                if (Pixel(out, r, c) != 0.0) continue;
                const bool border = r == 0 || r == R - 1 || c == 0 || c == C - 1;
                // The border test comes first, so the neighbour reads are short-circuited except
                // on interior pixels, where all four neighbours exist.
                if (border || Pixel(out, r - 1, c) == 2.0 || Pixel(out, r + 1, c) == 2.0 ||
                    Pixel(out, r, c + 1) == 2.0 || Pixel(out, r, c - 1) == 2.0) {
                    Pixel(out, r, c) = 2.0;
                    changed = true;
                }
            }
    }
    // Border-connected background becomes 0.0. Foreground and enclosed background both become 1.0.
    // Example: in a 3 x 3 ring of 1.0 around a 0.0 centre, the centre is never marked and so ends
    // as 1.0.
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) Pixel(out, r, c) = Pixel(out, r, c) == 2.0 ? 0.0 : 1.0;
}

bool FloodFillBackground(CMatrix3D& M, const int* row, const int* col) {
    if (!row || !col || !HasPixels(M)) return false;
    const int R = M.GetRows(), C = M.GetCols();
    // The start must lie inside the image. A start on a non-zero pixel marks nothing but still
    // returns true.
    if (*row < 0 || *row >= R || *col < 0 || *col >= C) return false;
    // An explicit stack: the fill's extent is not bounded by the call stack.
    std::vector<std::pair<int, int>> pending;
    auto visit = [&](int r, int c) {
        // A pixel is marked before it is pushed, so each pixel enters pending at most once. Marks,
        // foreground and positions off the image all stop the fill.
        if (r < 0 || r >= R || c < 0 || c >= C || Pixel(M, r, c) != 0.0) return;
        Pixel(M, r, c) = 2.0;
        pending.emplace_back(r, c);
    };
    visit(*row, *col);
    while (!pending.empty()) {
        // Taking the newest entry makes the fill depth-first. Order does not change which pixels
        // end up marked.
        const auto [r, c] = pending.back();
        pending.pop_back();
        visit(r - 1, c);
        visit(r + 1, c);
        visit(r, c + 1);
        visit(r, c - 1);
    }
    return true;
}

bool SubtractInPlace(CMatrix3D& A, const CMatrix3D& B) {
    const int R = A.GetRows(), C = A.GetCols();
    // An empty A succeeds without reading B.
    if (R == 0 || C == 0 || A.GetPages() == 0) return true;
    // B may be larger than A, and only A's rows and columns of page 1 are used.
    if (B.GetRows() < R || B.GetCols() < C || B.GetPages() < 1) return false;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) Pixel(A, r, c) = Pixel(A, r, c) - Pixel(B, r, c);
    return true;
}

bool GaussianKernel(int n, double sigma, double* out) {
    // The !(sigma > 0.0) form also rejects a NaN sigma. When n <= 0, no loop runs, out is never
    // touched and the result is true.
    if (!(sigma > 0.0) || (n > 0 && !out)) return false;
    // The centre index uses integer division. For example, n = 4 gives m = 1, so distances are
    // measured from index 1.
    const int m = (n - 1) / 2;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double d2 = static_cast<double>((i - m) * (i - m) + (j - m) * (j - m));
            const double value = std::exp(-d2 / 2.0 / (sigma * sigma));
            out[i * n + j] = value;
            sum += value;
        }
    // Dividing by the sum makes the n * n entries add to 1. Example: n = 1 gives a single entry,
    // exp(0) / 1 = 1.
    for (int i = 0; i < n * n; ++i) out[i] = out[i] / sum;
    return true;
}
