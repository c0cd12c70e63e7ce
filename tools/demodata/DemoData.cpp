/*
 * Keeps the table of named data-set writers and runs either all of them or the one whose name
 * matches, after creating the root folder.
 */
#include "demodata/DemoData.h"

#include <system_error>

#include "demodata/DemoClouds.h"
#include "demodata/DemoModels.h"
#include "demodata/LoopTableData.h"
#include "demodata/SilhouetteData.h"

namespace demodata {

const std::vector<Writer>& Writers() {
    // Built once, on the first call. Its order is the order in which WriteAll runs the writers.
    static const std::vector<Writer> writers = {
        {"bunny.txta", WriteBunnyCloud},
        {"bunny/", WriteBunnySilhouettes},
        {"man/", WriteManSplatImages},
        {"box.txta", WriteBoxCloud},
        {"dragon.txta", WriteDragonCloud},
        {"horse.txta", WriteHorseCloud},
        {"man.data", WriteManModel},
        {"sphere.obj", WriteSphereModel},
        {"lpdata50NT.dat", WriteLoopTable},
    };
    return writers;
}

namespace {

bool MakeRoot(const std::filesystem::path& root, std::ostream& log) {
    std::error_code error;
    // The error_code overload sends a failure to log instead of throwing.
    std::filesystem::create_directories(root, error);
    if (error) log << "Cannot create " << root.string() << ": " << error.message() << '\n';
    return !error;
}

}  // namespace

bool WriteAll(const std::filesystem::path& root, std::ostream& log) {
    if (!MakeRoot(root, log)) return false;
    bool ok = true;
    // The writer is called before && ok, so a failed writer does not stop the ones after it.
    for (const Writer& writer : Writers()) ok = writer.pfnWrite(root, log) && ok;
    return ok;
}

bool Write(const std::filesystem::path& root, const std::string& name, std::ostream& log) {
    if (!MakeRoot(root, log)) return false;
    for (const Writer& writer : Writers()) {
        // Exact string match, and the first match wins, so folder sets must be asked for with
        // their trailing slash, such as "bunny/".
        if (name == writer.pName) return writer.pfnWrite(root, log);
    }
    log << "No demo data set is called " << name << '\n';
    return false;
}

}  // namespace demodata
