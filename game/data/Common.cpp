#include "game/data/Common.h"

// Never deleted: it is used until the process ends, after every scene has gone.
KVAudioControllerT<SoundTemplate>* const Common::sound = new KVAudioControllerT<SoundTemplate>();

void Common::loadCommonEffect() { sound->preload("Common"); }
