#include "game/data/Common.h"

#include <cctype>
#include <cstdio>

// Never deleted: it is used until the process ends, after every scene has gone.
KVAudioControllerT<SoundTemplate>* const Common::sound = new KVAudioControllerT<SoundTemplate>();

std::string Common::getGameName(int gameNumber)
{
    if (gameNumber == 1)
        return "P001Welcome";
    char name[16];
    std::snprintf(name, sizeof name, "P%03d", gameNumber);
    return name;
}

int Common::getGameNumber(const std::string& name)
{
    if (name == getGameName(1))
        return 1;
    // Read as atoi would, without its overflow: a sign, then digits, stopping at the first
    // other character; far too many digits saturate.
    size_t i = 1;
    bool negative = false;
    if (i < name.size() && (name[i] == '-' || name[i] == '+'))
        negative = name[i++] == '-';
    long long value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        value = value < 100000000 ? value * 10 + (name[i] - '0') : value;
    return int(negative ? -value : value);
}

void Common::loadCommonEffect() { sound->preload("Common"); }

void Common::onMoreGameEvent(const std::string& text)
{
    if (text == "show")
        sound->play("Common:popup");
    else if (text == "close")
        sound->play("Common:close");
    else if (text == "selected")
        sound->play("Common:button");
}
