#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

class CultrureItem;

// The text table: every visible text of the app, looked up by key, loaded from the
// "data.xml" of the current skin and language. A key the table lacks gives an empty text,
// and is recorded with where it was asked for (logged once), so that a test can fail on it.
// One instance for the whole run; engine thread only.
class CultrureService : public engine::Ref {
public:
    static CultrureService* getInstance();
    // Ends the instance; the next getInstance makes a fresh one (tests start each case afresh).
    static void destroyInstance();

    ~CultrureService() override;

    virtual bool init() { return true; }
    virtual bool getLanguareParseResult() const { return m_languareParseResult; }
    virtual void setLanguareParseResult(bool result) { m_languareParseResult = result; }

    // (Re)loads the table from the file (resolved through the search paths). A missing file
    // keeps the previous table; a file that does not parse leaves it empty. The parse result
    // flag tells which happened.
    void init(std::string fileAddress);
    // A copy of the text stored under the key; empty when there is none. The default
    // arguments name the caller, recorded when the text is empty.
    std::string getString(std::string key, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) const;
    // Whether the key has a non-empty text; never recorded. For keys built from outside data
    // (a sensor kind the controller reports), where no text is an expected answer.
    bool hasText(const std::string& key) const;
    // Same, for a text whose asker is better named by a description (a layout node), made
    // only when the text is empty.
    std::string getStringFor(const std::string& key, const std::function<std::string()>& where) const;

    // A key that gave an empty text, with where it was asked for ("cards/ElementMenu.cpp:159",
    // or a layout node's description).
    struct MissingText {
        std::string key;
        std::string where;
    };
    // The keys that gave an empty text since the last call, each key and asker once, in the
    // order they were first asked; the record is emptied.
    static std::vector<MissingText> takeMissingTexts();

    // A text of the table with its first "%d" replaced by the number and "%%" giving "%".
    // Language files can be downloaded with a skin, so their texts never reach printf; any
    // other '%' stays as written.
    static std::string fillNumber(const std::string& format, int number);

    // Called after every successful load; the sensor registry hooks its name refresh here
    // so sensor names follow the language. Null removes it.
    static void setSensorNameRefresher(std::function<void()> refresher);

private:
    CultrureService();
    void clearTable();
    static void recordMissing(const std::string& key, std::string where);

    std::unordered_map<std::string, CultrureItem*> m_table;  // each item retained
    bool m_languareParseResult = false;
};
