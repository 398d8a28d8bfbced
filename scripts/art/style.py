"""The house style as numbers: palettes, eye level, line weight, the hotspot rim, the icon grid.
assets/art/STYLE.md explains them; every drawing takes its colours and measures from here."""

# One outline weight for every object, in stage units; details inside an object use half of it.
LINE = 2.0
DETAIL = 1.0
# Rooms: one eye level, the vanishing point on it in the middle of the stage.
EYE_Y = 125
VANISH = (300, 125)
# The back wall of a room, in which doors and objects of the hotspot row stand; its floor line.
WALL = (70, 30, 530, 165)
# The warm rim that every hotspot object carries and nothing else uses.
RIM = "#ffc93c"
RIM_WIDTH = 5.0
# Item icons: drawn on a 64 x 64 grid, light from the top left.
ICON = 64

PALETTES = {
    # cool and clean: pale mint walls, teal trim, grey-green floor
    "hospital": dict(ceiling="#f4f9f8", wall="#e2f0ee", wall_dark="#c6dedb", band="#86bdb6",
                     trim="#2f7b74", floor="#a7c9c4", floor_line="#8fb5b0", ink="#17332f",
                     glass="#bfe3ef", accent="#e8614f", wood="#c9a77c", metal="#b8c6c8"),
    # the passages above the rooms: ducts of dull metal, lit from the grilles
    "duct": dict(ceiling="#7d9194", wall="#97aaad", wall_dark="#6f8285", band="#b9c8ca",
                 trim="#55676a", floor="#86999c", floor_line="#6b7e81", ink="#1c2a2c",
                 glass="#d9ecee", accent="#e8614f", wood="#b58c5a", metal="#c3d0d2"),
    # warm and old (drawn later)
    "house": dict(wall="#e8cfa5", floor="#8a5a34", trim="#5b3a1e", ink="#2e1a0a"),
    # grey and blue (drawn later)
    "office": dict(wall="#c9d1dc", floor="#5d6e8c", trim="#34456b", ink="#121a33"),
    # dusk (drawn later)
    "bridge": dict(sky_top="#3b2d5c", sky_low="#e89a6c", water="#4a4f7a", ink="#1c1230"),
    # the area map: paper and ink
    "map": dict(paper="#ecdcb2", paper_dark="#d9c38f", road="#b48a52", water="#8fc3d3",
                green="#a3c77f", ink="#3a2c10", accent="#d8402f"),
    # the screens before play: night blue and gold
    "screen": dict(sky_top="#0f1430", sky_low="#2b3470", gold="#f3d36b", gold_dark="#b8912e",
                   ink="#0b0f22", light="#fff6d8", panel="#1c2440", panel_line="#8fa6d8"),
}

# People: skin, hair and clothes, shared by every drawing of that person.
PEOPLE = {
    "nurse": dict(skin="#f3cfb0", hair="#3b2a20", cloth="#ffffff", trim="#e8614f", cap=True),
    "doctor": dict(skin="#e9c29f", hair="#5a4636", cloth="#f5f8f8", trim="#3a7fa8", glasses=False),
    "corvane": dict(skin="#e6bd98", hair="#c9c9c9", cloth="#f5f8f8", trim="#2f6b4f", glasses=True,
                    beard=True),
    "patient": dict(skin="#efcaa8", hair="#6b4a2c", cloth="#9ec7e6", trim="#6f9fc4"),
    "police": dict(skin="#e4b994", hair="#2a2018", cloth="#2c3f6b", trim="#f3d36b", hat=True),
    "hero": dict(skin="#f0c9a4", hair="#2a1d14", cloth="#9ec7e6", trim="#6f9fc4"),
}
