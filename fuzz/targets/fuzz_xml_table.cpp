// XML tables (item, level, tool, sound tables and the message files).
#include "fuzz/support/FuzzSupport.h"
#include "game/data/MessageTemplate.h"
#include "game/data/XmlTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    XmlTable table;
    // The fuzzer's bytes carry no terminating zero, so the size has to go with the pointer.
    table.parseData(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, row] : table.queryAttributes()) {
        // Every column is put through all three conversions whatever it holds, so words reach the
        // number readers and absent columns are asked for too.
        for (const char* column : {"Key", "Text", "ID", "Num", "Price", "Level", "Type"}) {
            (void)row->convertToInt(column);
            (void)row->convertToFloat(column);
            (void)row->convertToBool(column);
        }
        (void)MessageTemplate::fromXmlRow(*row);
    }
    return 0;
}
