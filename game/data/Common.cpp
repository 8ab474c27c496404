#include "game/data/Common.h"

// Never deleted: it is used until the process ends, after every scene has gone.
KVAudioControllerT<SoundTemplate>* const Common::sound = new KVAudioControllerT<SoundTemplate>();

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
