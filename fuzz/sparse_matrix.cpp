// Sparse-matrix files: the input is cut at a line "%%" into a matrix file
// (.mtx) and a vector file (.vec); both are opened as the user would choose
// them in the file dialog. A matrix that was read is also transposed, which
// sizes a matrix by the file's column count.

#include "FuzzSupport.h"
#include "math/SparseMatrix.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), true);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 2);
    platform::ResetHeadlessServices();
    platform::HeadlessFileDialog().ClearHistory();
    platform::HeadlessFileDialog().ScriptPath(fuzz::WriteFile("m.mtx", parts[0]));
    CSparseMatrix matrix;
    if (matrix.OpenMatrixFile()) {
        CSparseMatrix transposed;
        matrix.Transpose(transposed);
    }
    platform::HeadlessFileDialog().ScriptPath(fuzz::WriteFile("v.vec", parts[1]));
    double vector[64];
    CSparseMatrix::OpenVectorFile(vector, 64);
    platform::HeadlessFileDialog().ClearHistory();
    return 0;
}
