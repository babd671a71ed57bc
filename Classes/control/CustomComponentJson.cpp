// The "data" member of a component's entry in the custom joystick layout files.
#include <cstdlib>
#include <string>

#include "control/CustomComponentBase.h"
#include "control/CustomComponentKinds.h"

namespace gf {

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Lenient reader: a non-object, a missing member, or a value that is not a 32-bit integer (a
// string, 1.5) gives 0. A caller that must tell a missing member from a stored 0 asks has() first.
int intOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return 0;
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

bool has(const rapidjson::Value& object, const char* name) {
    return object.IsObject() && object.HasMember(name);
}

// JSON true alone counts; a missing member, 1 or "true" reads as false.
bool boolOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return false;
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsTrue();
}

// Precondition: object is an object that has the member. The lookup result is used without
// comparing it to MemberEnd(), so servoFrom() asks has() before calling.
std::string textOf(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member->value.IsString() ? member->value.GetString() : std::string();
}

// Copies the text into the allocator, so a temporary such as the result of std::to_string() may be
// passed; the JSON value does not point into it afterwards.
rapidjson::Value key(const std::string& text, Allocator& allocator) {
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// A member name read as a decimal number, atoi-like.
int numberOf(const rapidjson::Value& name) { return std::atoi(name.GetString()); }

// The literal member names are stored by reference, while motorName goes through key() because the
// document may outlive the binding. Only a car binding writes motorName and meshID.
rapidjson::Value motorJson(const ElectricMachineData& data, bool car, Allocator& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember("ID", data.ID, allocator);
    object.AddMember("turnType", data.turnType, allocator);
    object.AddMember("dirType", data.dirType, allocator);
    object.AddMember("turnSpeed", data.turnSpeed, allocator);
    if (car) {
        object.AddMember("motorName", key(data.motorName, allocator), allocator);
        object.AddMember("meshID", data.meshID, allocator);
    }
    return object;
}

// Returns a new binding that the caller stores and later gives up with release(). A missing number
// becomes 0, but a missing meshID leaves the value the constructor set, hence the has() test.
ElectricMachineData* motorFrom(const rapidjson::Value& object, bool car) {
    auto* data = new ElectricMachineData(intOf(object, "ID"));
    data->turnType = intOf(object, "turnType");
    data->dirType = intOf(object, "dirType");
    data->turnSpeed = intOf(object, "turnSpeed");
    if (car && has(object, "meshID")) data->meshID = intOf(object, "meshID");
    return data;
}

// The id is a parameter because the two callers differ: a car slider passes the group the binding
// is filed under, a controller slider passes the binding's own rudder_id.
rapidjson::Value servoJson(const RudderData& data, int id, bool car, Allocator& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember("rudder_id", id, allocator);
    object.AddMember("rudder_speed", data.rudder_speed, allocator);
    object.AddMember("rudder_auto_back", data.rudder_auto_back, allocator);
    object.AddMember("rudder_auto_minspeed", data.rudder_auto_minspeed, allocator);
    object.AddMember("rudder_auto_manspeed", data.rudder_auto_manspeed, allocator);
    if (car) object.AddMember("meshID", data.meshID, allocator);
    object.AddMember("rudder_registeNum", key(data.rudder_registeNum, allocator), allocator);
    return object;
}

// Also accepts a value that is not an object: the numbers come out 0 and the flag false, while
// meshID and rudder_registeNum keep their constructed values. The caller owns the result.
RudderData* servoFrom(const rapidjson::Value& object, bool car) {
    auto* data = new RudderData();
    data->rudder_id = intOf(object, "rudder_id");
    data->rudder_speed = intOf(object, "rudder_speed");
    data->rudder_auto_back = boolOf(object, "rudder_auto_back");
    data->rudder_auto_minspeed = intOf(object, "rudder_auto_minspeed");
    data->rudder_auto_manspeed = intOf(object, "rudder_auto_manspeed");
    if (car && has(object, "meshID")) data->meshID = intOf(object, "meshID");
    if (has(object, "rudder_registeNum")) data->rudder_registeNum = textOf(object, "rudder_registeNum");
    return data;
}

}  // namespace

// Writes one of three shapes. A pad gets an array of bindings per direction number, a car slider
// an object per group plus "group_index", a controller slider the servo's fields directly. An
// unknown kind adds no "data" at all. The allocator has to be the one behind entry, since the
// finished value is moved into it.
void CustomComponentBase::dataToJson(rapidjson::Value& entry, Allocator& allocator) const {
    const ComponentKindRow* row = findComponentKind(mComponentType);
    if (!row) return;
    rapidjson::Value data(rapidjson::kObjectType);
    if (row->pad) {
        for (const auto& direction : mElectricMachineMap) {
            rapidjson::Value list(rapidjson::kArrayType);
            for (const ElectricMachineData* binding : direction.second)
                list.PushBack(motorJson(*binding, row->car, allocator), allocator);
            data.AddMember(key(std::to_string(direction.first), allocator), list, allocator);
            // A car pad stores its group beside the list: direction 2 with group 3 gives "2":
            // [...] and "group_2": 3. A direction without a group writes 0, which readJsonData()
            // turns into 1.
            if (row->car) {
                auto group = mGroupIndexMap.find(direction.first);
                rapidjson::Value index(group == mGroupIndexMap.end() ? 0 : group->second);
                data.AddMember(key("group_" + std::to_string(direction.first), allocator), index, allocator);
            }
        }
    } else if (row->car) {
        for (const auto& group : mRudderDataMap)
            if (group.second)
                data.AddMember(key(std::to_string(group.first), allocator),
                               servoJson(*group.second, group.first, true, allocator), allocator);
        data.AddMember("group_index", mGroupIndex, allocator);
    } else if (mRudderData) {
        data = servoJson(*mRudderData, mRudderData->rudder_id, false, allocator);
    }
    entry.AddMember("data", data, allocator);
}

// Replaces the component's bindings with those in entry. The checks on the kind come first and
// return with everything untouched; past them the old bindings are dropped even when "data" is
// missing or malformed.
void CustomComponentBase::readJsonData(const rapidjson::Value& entry) {
    // Stands in for a missing "data" member, so the code below sees an empty object and needs no
    // null test.
    static const rapidjson::Value kNone(rapidjson::kObjectType);
    // A missing or non-integer componentType reads as 0 and so falls in the 0 to 4 range tested
    // below.
    const int type = intOf(entry, "componentType");
    const ComponentKindRow* own = findComponentKind(mComponentType);
    // The entry's kind decides between the controller's pads and sliders; the car kinds by
    // the component's own kind.
    const ComponentKindRow* row =
        type >= 0 && type <= 4 ? findComponentKind(type) : (own && own->car ? own : nullptr);
    // A file's entry always names the component's own kind; one of another family is not read.
    if (!row || !own || row->car != own->car || row->pad != own->pad) return;
    const rapidjson::Value* found = nullptr;
    if (entry.IsObject()) {
        auto member = entry.FindMember("data");
        if (member != entry.MemberEnd()) found = &member->value;
    }
    const rapidjson::Value& data = found ? *found : kNone;
    // Has to come before the releases below: setCurRudderData() keeps a bare pointer to a binding
    // that may be freed there.
    forgetShared();
    if (row->pad) {
        // The direction keys stay in the map with empty lists, so a direction the file does not
        // mention ends up with no bindings.
        for (auto& direction : mElectricMachineMap) {
            for (ElectricMachineData* binding : direction.second) binding->release();
            direction.second.clear();
        }
        if (!data.IsObject()) return;
        for (auto member = data.MemberBegin(); member != data.MemberEnd(); ++member) {
            // Skips the "group_N" members of a car pad, whose values are numbers; they are looked
            // up by name once their direction's array is read.
            if (row->car && !member->value.IsArray()) continue;
            const int dir = numberOf(member->name);
            ElectricMachineList& list = mElectricMachineMap[dir];
            // The list can already be filled here if two member names give the same number, such
            // as "2" and "02". The later one wins and the earlier bindings are released.
            for (ElectricMachineData* binding : list) binding->release();
            list.clear();
            if (member->value.IsArray())
                for (const auto& element : member->value.GetArray())
                    list.push_back(motorFrom(element, row->car));
            if (row->car) {
                const int group = intOf(data, ("group_" + std::to_string(dir)).c_str());
                // Keeps the group within 1 to 6: a missing or zero entry becomes 1, and 9 becomes
                // 6.
                mGroupIndexMap[dir] = group < 1 ? 1 : group > 6 ? 6 : group;
            }
        }
        return;
    }
    if (!row->car) {
        // A controller slider owns its single binding directly, so it is released here. Without
        // "data" the new binding has both speed limits at 0.
        if (mRudderData) mRudderData->release();
        mRudderData = servoFrom(data, false);
        return;
    }
    // For a car slider this pointer is an alias of an entry in mRudderDataMap. It is cleared
    // without a release, as the loop below releases that same object through the map.
    mRudderData = nullptr;
    for (auto& group : mRudderDataMap)
        if (group.second) group.second->release();
    mRudderDataMap.clear();
    if (!data.IsObject()) return;
    for (auto member = data.MemberBegin(); member != data.MemberEnd(); ++member) {
        const std::string name = member->name.GetString();
        if (name == "group_index") {
            mGroupIndex = member->value.IsInt() ? member->value.GetInt() : 0;
            continue;
        }
        if (!member->value.IsObject()) continue;
        const int group = numberOf(member->name);
        // A new group starts as a null slot; a repeated group finds the earlier binding there and
        // releases it before it is overwritten.
        RudderData*& slot = mRudderDataMap[group];
        if (slot) slot->release();
        slot = servoFrom(member->value, true);
    }
    // Resolved after the loop because "group_index" may stand before or after its group in the
    // file. If no entry matches, mRudderData is null and sliderEvent() ignores the slider.
    auto current = mRudderDataMap.find(mGroupIndex);
    mRudderData = current != mRudderDataMap.end() ? current->second : nullptr;
}

}  // namespace gf
