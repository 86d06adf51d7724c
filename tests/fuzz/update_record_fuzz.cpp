// The directory's update record on arbitrary bytes: it reads or says why.
#include "FuzzSupport.h"
#include "model/UpdateRecord.h"

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Decoded<UpdateRecord> record = UpdateRecord::decode(fuzz::bytes(data, size));
    FUZZ_CHECK(record.ok() || !record.error().isEmpty());
    return 0;
}
