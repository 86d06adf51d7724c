// The directory server's answers on arbitrary bytes: the service list (with
// each service's colour) and the advertisements. A list keeps one service per
// name in order of first appearance; a refused answer always says why.
#include "FuzzSupport.h"
#include "model/Advertisement.h"
#include "model/DirectoryService.h"

#include <QColor>
#include <QSet>

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);

    const ServiceList list = ServiceList::fromJson(input);
    QSet<QString> names;
    for (const DirectoryService &service : list.services) {
        FUZZ_CHECK(!names.contains(service.name));
        names.insert(service.name);
        if (service.primaryColor)
            DirectoryService::colorFromHex(*service.primaryColor);
        FUZZ_CHECK(
            service.canOpen() == (service.url && service.logo && service.icon && service.primaryColor));
    }
    // A colour text may be anything the server sends.
    const QColor colour = DirectoryService::colorFromHex(QString::fromUtf8(input));
    FUZZ_CHECK(colour.isValid());

    const Decoded<QList<Advertisement>> advertisements = Advertisement::listFromJson(input);
    FUZZ_CHECK(advertisements.ok() || !advertisements.error().isEmpty());
    return 0;
}
