// libFuzzer entry for the property-list reader: any bytes must read back as a
// value or as nothing, and whatever is read must write out again.
#include "Platform/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariant value = Platform::PropertyList::parse(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (value.isValid()) {
        (void)Platform::PropertyList::toXml(value);
        (void)Platform::PropertyList::toBinary(value);
    }
    return 0;
}
