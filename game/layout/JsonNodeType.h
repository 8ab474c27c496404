#pragma once
// The node kinds the layout readers make.

enum class JsonNodeType {
    None = 0,
    Layer = 1,
    Sprite = 2,
    Button = 3,
    Label = 4,
    Spine = 5,
    BMFont = 6,
    ScrollView = 7,
    ListView = 8,
    PageView = 9,
    ImageView = 10,
    Particle = 11,
    ProjectNode = 12,
    GameMap = 13,
};
