#include "program/MusicType.h"

#include <utility>

namespace {

struct Sound {
    int index;
    const char* keyName;
    float time;  // seconds
};

const Sound kSounds[] = {
    {18, "valueMusic1", 2.448f},  {19, "valueMusic2", 5.513f},  {20, "valueMusic3", 6.4f},
    {21, "valueMusic4", 0.899f},  {22, "valueMusic5", 1.841f},  {23, "valueMusic6", 1.31f},
    {24, "valueMusic7", 6.022f},  {25, "valueMusic8", 3.299f},  {26, "valueMusic9", 3.403f},
    {27, "valueMusic10", 1.583f}, {28, "valueMusic11", 2.83f},  {29, "valueMusic12", 2.599f},
    {30, "valueMusic13", 4.92f},  {31, "valueMusic14", 2.896f}, {32, "valueMusic15", 3.245f},
    {33, "valueMusic16", 2.8f},   {34, "valueMusic17", 3.04f},  {35, "valueMusic18", 2.7f},
    {36, "valueMusic19", 2.502f}, {37, "valueMusic20", 2.899f}, {38, "valueMusic21", 2.598f},
    {39, "valueMusic22", 0.43f},  {40, "valueMusic23", 2.89f},
};

}  // namespace

MusicType* MusicType::createWithIndex(int index) {
    auto* sound = new MusicType();
    sound->initWithIndex(index);
    return sound;
}

MusicType::~MusicType() = default;

bool MusicType::initWithIndex(int index) {
    m_index = index;
    m_keyName.clear();
    m_time = 0.0f;
    for (const Sound& sound : kSounds) {
        if (sound.index == index) {
            m_keyName = sound.keyName;
            m_time = sound.time;
            break;
        }
    }
    return true;
}

int MusicType::getIndex() const { return m_index; }
void MusicType::setIndex(int index) { m_index = index; }
std::string MusicType::getKeyName() const { return m_keyName; }
void MusicType::setKeyName(std::string keyName) { m_keyName = std::move(keyName); }
float MusicType::getTime() const { return m_time; }
void MusicType::setTime(float time) { m_time = time; }
