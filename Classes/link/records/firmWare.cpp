/*
 * Ties catalogue keys to record fields through member pointers, so a reader can fill or check a
 * record in one loop. The table is built on the first call and shared afterwards.
 */
#include "link/records/firmWare.h"

const std::array<firmWare::CatalogueField, 8>& firmWare::catalogueFields() {
    static const std::array<CatalogueField, 8> fields = {{
        {"id", &firmWare::id},
        {"filename", &firmWare::filename},
        {"firmName", &firmWare::firmName},
        {"firm_en_name", &firmWare::firmEnName},
        {"firmVersion", &firmWare::firmVersion},
        {"updataContent", &firmWare::updataContent},
        {"updataEnContent", &firmWare::updataEnContent},
        {"down_address", &firmWare::downAddress},
    }};
    return fields;
}
