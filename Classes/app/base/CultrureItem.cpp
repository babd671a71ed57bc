/*
 * Plain storage: init always succeeds, and setters overwrite earlier strings.
 */
#include "app/base/CultrureItem.h"

bool CultrureItem::init() { return true; }

void CultrureItem::setKey(const std::string& key) { m_key = key; }

void CultrureItem::setValue(const std::string& value) { m_value = value; }
