#!/usr/bin/env python3
"""Writes the game's authored content (data/content/*.plist).

Every club and competition here is invented; nations carry their country's
name and colours. Strengths come from a hand-set rating per team plus a
seeded spread, so the output is the same on every run.
Run: scripts/generate-content.py [OUTDIR]
"""
import os
import plistlib
import random
import sys

rng = random.Random(20261222)

# Colours (r, g, b).
C = {
    "white": (1.0, 1.0, 1.0), "black": (0.08, 0.08, 0.08), "red": (0.85, 0.1, 0.12),
    "darkred": (0.55, 0.05, 0.1), "navy": (0.08, 0.12, 0.35), "blue": (0.1, 0.3, 0.8),
    "sky": (0.45, 0.7, 0.95), "yellow": (0.98, 0.85, 0.1), "gold": (0.85, 0.68, 0.21),
    "green": (0.05, 0.55, 0.25), "darkgreen": (0.05, 0.3, 0.15), "orange": (0.95, 0.45, 0.05),
    "claret": (0.5, 0.1, 0.25), "purple": (0.4, 0.15, 0.6), "grey": (0.55, 0.55, 0.58),
    "teal": (0.0, 0.5, 0.5), "maroon": (0.45, 0.08, 0.08), "amber": (1.0, 0.7, 0.0),
    "lime": (0.6, 0.85, 0.2), "pink": (0.95, 0.5, 0.7), "brown": (0.45, 0.28, 0.12),
    "cream": (0.95, 0.92, 0.8), "cyan": (0.2, 0.8, 0.9), "silver": (0.75, 0.75, 0.78), "bronze": (0.7, 0.45, 0.2),
}


def rgba(name):
    r, g, b = C[name]
    return [float(r), float(g), float(b), 1.0]


def dist(a, b):
    return sum((C[a][i] - C[b][i]) ** 2 for i in range(3)) ** 0.5


# Every second kit is checked against the first: shirts this far apart read
# as different teams on the pitch.
MIN_KIT_DISTANCE = 0.45


def kits(primary, secondary, away=None):
    """First kit in the team's colours; second kit in the secondary colour,
    or in a fallback that stands clear of the first shirt."""
    away = away or secondary
    if dist(primary, away) < MIN_KIT_DISTANCE:
        for alt in ("white", "black", "navy", "yellow", "red"):
            if dist(primary, alt) >= MIN_KIT_DISTANCE:
                away = alt
                break
    pants1 = secondary if dist(secondary, primary) >= 0.2 else ("white" if primary != "white" else "navy")
    pants2 = primary if dist(primary, away) >= 0.2 else "black"
    return {
        "colShirt1": rgba(primary), "colPants1": rgba(pants1), "colSocks1": rgba(primary),
        "colShirt2": rgba(away), "colPants2": rgba(pants2), "colSocks2": rgba(away),
    }


SHAPES = ["shield", "circle", "diamond", "hexagon", "star", "square"]
PATTERNS = ["plain", "stripes", "hoops", "halves", "sash", "cross", "chevron"]


def logo(primary, secondary, initials, shape=None, pattern=None):
    pattern = pattern or rng.choice(PATTERNS)
    stripes = rng.choice([3, 4, 5]) if pattern in ("stripes", "hoops") else 0
    text = "white" if dist(secondary, "white") > 0.5 and dist(primary, "white") > 0.5 else "black"
    return {
        "shape": shape or rng.choice(SHAPES), "pattern": pattern,
        "colorPrimary": rgba(primary), "colorSecondary": rgba(secondary),
        "colorText": rgba(text), "initials": initials, "stripes": stripes,
    }


def ratings(rating):
    """rating 1 (weak) to 10 (strong): goal/defense/offense 0-100, winFactor
    for the result simulation, and the authored correction."""
    base = 30 + rating * 6.5

    def one():
        return max(20, min(99, int(round(base + rng.uniform(-7, 7)))))

    return {
        "goal": one(), "defense": one(), "offense": one(),
        "correction": rng.randint(-8, 8),
        "winFactor": max(15, min(99, int(round(18 + rating * 8 + rng.uniform(-4, 4))))),
    }


teams = []
numbers = set()


def add_team(asset, no, name, short, primary, secondary, rating, initials, woman=False,
             away=None, shape=None, pattern=None):
    assert no not in numbers and 1 <= no <= 998
    numbers.add(no)
    t = {"assetName": asset, "no": no, "nameTeam": name, "nameShort": short, "isWoman": woman}
    t.update(ratings(rating))
    t.update(kits(primary, secondary, away))
    t["logo"] = logo(primary, secondary, initials, shape, pattern)
    teams.append(t)
    return asset


# Nations: name, code, first colour, second colour, rating.
NATIONS = [
    ("Germany", "GER", "white", "black", 9), ("France", "FRA", "blue", "white", 9),
    ("Spain", "ESP", "red", "yellow", 9), ("England", "ENG", "white", "navy", 8),
    ("Italy", "ITA", "blue", "white", 8), ("Netherlands", "NED", "orange", "navy", 8),
    ("Portugal", "POR", "darkred", "green", 8), ("Belgium", "BEL", "red", "black", 8),
    ("Croatia", "CRO", "red", "white", 7), ("Denmark", "DEN", "red", "white", 7),
    ("Switzerland", "SUI", "red", "white", 7), ("Sweden", "SWE", "yellow", "blue", 6),
    ("Poland", "POL", "white", "red", 6), ("Austria", "AUT", "red", "white", 6),
    ("Serbia", "SRB", "red", "navy", 6), ("Ukraine", "UKR", "yellow", "blue", 6),
    ("Czechia", "CZE", "red", "white", 6), ("Norway", "NOR", "red", "navy", 6),
    ("Turkey", "TUR", "red", "white", 6), ("Scotland", "SCO", "navy", "white", 5),
    ("Hungary", "HUN", "red", "white", 5), ("Romania", "ROU", "yellow", "blue", 5),
    ("Slovakia", "SVK", "white", "blue", 5), ("Greece", "GRE", "blue", "white", 5),
    ("Ireland", "IRL", "green", "white", 5), ("Wales", "WAL", "red", "white", 5),
    ("Iceland", "ISL", "blue", "white", 4), ("Finland", "FIN", "white", "blue", 4),
    ("Slovenia", "SVN", "white", "green", 4), ("Albania", "ALB", "red", "black", 4),
    ("Brazil", "BRA", "yellow", "blue", 9), ("Argentina", "ARG", "sky", "navy", 9),
    ("Uruguay", "URU", "sky", "black", 7), ("Colombia", "COL", "yellow", "navy", 7),
    ("Mexico", "MEX", "green", "white", 6), ("United States", "USA", "white", "navy", 6),
    ("Japan", "JPN", "blue", "white", 6), ("South Korea", "KOR", "red", "black", 6),
    ("Morocco", "MAR", "red", "green", 7), ("Senegal", "SEN", "white", "green", 6),
    ("Nigeria", "NGA", "green", "white", 6), ("Cameroon", "CMR", "green", "red", 5),
    ("Ghana", "GHA", "white", "black", 5), ("Australia", "AUS", "yellow", "darkgreen", 5),
    ("Canada", "CAN", "red", "white", 5), ("Egypt", "EGY", "red", "white", 5),
    ("Chile", "CHI", "red", "blue", 5), ("Ecuador", "ECU", "yellow", "blue", 5),
    ("Peru", "PER", "white", "red", 4), ("Tunisia", "TUN", "red", "white", 4),
    ("Iran", "IRN", "white", "red", 5), ("Saudi Arabia", "KSA", "green", "white", 4),
]

nation_asset = {}
for i, (name, code, p, s, r) in enumerate(NATIONS):
    asset = "Nation" + name.replace(" ", "")
    nation_asset[name] = add_team(asset, i + 1, name, code, p, s, r, code, shape="shield",
                                  pattern=rng.choice(["plain", "halves", "cross", "stripes"]))

WOMEN = [
    ("United States", "USA", "white", "navy", 9), ("Germany", "GER", "white", "black", 8),
    ("England", "ENG", "white", "navy", 9), ("Spain", "ESP", "red", "navy", 9),
    ("France", "FRA", "blue", "white", 8), ("Sweden", "SWE", "yellow", "blue", 8),
    ("Netherlands", "NED", "orange", "navy", 7), ("Japan", "JPN", "blue", "white", 7),
    ("Brazil", "BRA", "yellow", "blue", 7), ("Canada", "CAN", "red", "white", 7),
    ("Australia", "AUS", "yellow", "darkgreen", 7), ("Norway", "NOR", "red", "navy", 6),
    ("Denmark", "DEN", "red", "white", 6), ("Italy", "ITA", "blue", "white", 6),
    ("China", "CHN", "red", "yellow", 5), ("Nigeria", "NGA", "green", "white", 5),
]
women = []
for i, (name, code, p, s, r) in enumerate(WOMEN):
    women.append(add_team("Women" + name.replace(" ", ""), 101 + i, name + " Women", code, p, s,
                          r, code, woman=True, shape="circle", pattern="plain"))

# Invented clubs: town, suffix, first colour, second colour, rating.
LEAGUES = {
    "Coastline": (201, [
        ("Brackwater", "Rovers", "navy", "white", 9), ("Saltmere", "Athletic", "red", "white", 9),
        ("Gullhaven", "FC", "sky", "white", 8), ("Portcrest", "United", "claret", "sky", 8),
        ("Tidewick", "Town", "yellow", "black", 7), ("Harrowsand", "Wanderers", "green", "white", 7),
        ("Cormouth", "Albion", "blue", "white", 7), ("Wrackby", "City", "sky", "navy", 6),
        ("Shellport", "Harriers", "orange", "black", 6), ("Driftham", "FC", "white", "black", 6),
        ("Kelpstow", "Athletic", "teal", "white", 5), ("Oarford", "United", "red", "black", 5),
        ("Stormholt", "Rovers", "purple", "white", 5), ("Brinewell", "Town", "amber", "navy", 4),
        ("Capeley", "SC", "maroon", "cream", 4), ("Dunsgarth", "Wanderers", "black", "white", 4),
        ("Marlquay", "FC", "lime", "darkgreen", 3), ("Seaholme", "Albion", "pink", "black", 3),
    ]),
    "Highland": (301, [
        ("Glenhallow", "FC", "green", "white", 9), ("Craigmorrow", "Athletic", "navy", "sky", 8),
        ("Bennock", "Thistle", "maroon", "white", 8), ("Stagmoor", "United", "red", "black", 7),
        ("Heatherby", "Rovers", "purple", "gold", 7), ("Lochwarren", "City", "sky", "white", 6),
        ("Pinecleft", "FC", "darkgreen", "gold", 6), ("Cairnsley", "Harriers", "black", "amber", 6),
        ("Eaglesdown", "Town", "white", "navy", 5), ("Tarnbeck", "Wanderers", "blue", "yellow", 5),
        ("Fellgarth", "Athletic", "orange", "black", 5), ("Kilbrae", "Star", "red", "white", 4),
        ("Moorhaven", "FC", "brown", "cream", 4), ("Ashcrag", "United", "grey", "red", 4),
        ("Rowanmuir", "Rovers", "claret", "white", 3), ("Thistleby", "Town", "teal", "black", 3),
    ]),
    "Riverlands": (401, [
        ("Aldmoor", "Athletic", "red", "white", 9), ("Caddenford", "United", "blue", "white", 9),
        ("Eskelby", "City", "sky", "navy", 8), ("Farrowgate", "Rovers", "black", "white", 8),
        ("Ivelstead", "FC", "yellow", "green", 7), ("Millbourne", "Wanderers", "orange", "navy", 7),
        ("Willowmere", "Town", "green", "yellow", 7), ("Ferrowick", "Albion", "claret", "sky", 6),
        ("Otterbridge", "FC", "navy", "amber", 6), ("Reedmarsh", "Athletic", "teal", "white", 6),
        ("Sallowby", "United", "white", "red", 5), ("Wendlecross", "Harriers", "purple", "white", 5),
        ("Brookhallow", "Rovers", "maroon", "sky", 5), ("Lockwarden", "City", "red", "black", 5),
        ("Marrowfield", "Town", "amber", "black", 4), ("Coldwyn", "FC", "cyan", "navy", 4),
        ("Tellbridge", "Wanderers", "darkgreen", "white", 4), ("Hollowmere", "SC", "grey", "black", 3),
        ("Upperwade", "Athletic", "brown", "amber", 3), ("Kestrelford", "United", "pink", "navy", 3),
    ]),
    "Sunvale": (501, [
        ("Amberlea", "Sporting", "amber", "black", 9), ("Goldcrest", "AC", "white", "gold", 8),
        ("Vinemont", "CF", "claret", "white", 8), ("Olivara", "Atletico", "green", "white", 7),
        ("Terravel", "FC", "red", "yellow", 7), ("Solanza", "CD", "orange", "white", 7),
        ("Meridale", "AC", "sky", "white", 6), ("Corvanto", "Sporting", "black", "red", 6),
        ("Lumero", "CF", "yellow", "blue", 6), ("Pradella", "FC", "blue", "white", 5),
        ("Vestaluz", "CD", "purple", "yellow", 5), ("Castelvoro", "AC", "maroon", "gold", 5),
        ("Brisano", "Atletico", "teal", "white", 4), ("Altavera", "CF", "navy", "red", 4),
        ("Rosamonte", "Sporting", "pink", "black", 3), ("Valdorra", "FC", "lime", "navy", 3),
    ]),
}

league_teams = {}
for league, (first_no, clubs) in LEAGUES.items():
    lst = []
    for i, (town, suffix, p, s, r) in enumerate(clubs):
        name = f"{town} {suffix}"
        initials = (town[0] + suffix[0]).upper() if len(suffix) > 3 else (town[0] + suffix).upper()[:3]
        lst.append(add_team("Club" + town + suffix, first_no + i, name, town, p, s, r, initials))
    league_teams[league] = lst


def trophy(shape, metal, ribbon, handles, engraving):
    return {"shape": shape, "colorMetal": rgba(metal), "colorRibbon": rgba(ribbon),
            "colorBase": rgba("black"), "handles": handles, "engraving": engraving}


def sprite(shape, primary, secondary, initials, pattern="plain"):
    return {"shape": shape, "pattern": pattern, "colorPrimary": rgba(primary),
            "colorSecondary": rgba(secondary), "colorText": rgba("white"),
            "initials": initials, "stripes": 3 if pattern in ("stripes", "hoops") else 0}


seasons = []


def add_season(asset, name, info, team_list, rounds, ko_teams, ko_bestof, league, season,
               quick, logo_d, trophy_d, groups=None):
    s = {
        "assetName": asset, "seasonName": name, "info": info, "spriteLogo": logo_d,
        "isLeague": league, "isSeason": season, "isQuickGameEligible": quick,
        "achievementID": {"android": "achievement_win_" + asset.lower(), "amazon": "",
                          "fallback": ""},
        "rounds": rounds, "KoTeams": ko_teams, "KoBestof": ko_bestof, "showPokale": ko_teams > 0,
        "trophyTexture": trophy_d, "teams": list(team_list),
    }
    if groups:
        s["groupPhase"] = {"hasGroupPhase": True, "groups": len(groups),
                           "teamsPerGroup": len(groups[0]),
                           "groupPhaseTeams": [t for g in groups for t in g]}
    seasons.append(s)


# The championship: 24 European nations, one per pot in each group.
euro = [nation_asset[n[0]] for n in NATIONS[:24]]
pots = [euro[i * 6:(i + 1) * 6] for i in range(4)]
for pot in pots[1:]:
    rng.shuffle(pot)
groups = [[pots[p][g] for p in range(4)] for g in range(6)]
add_season("SeasonEM", "Nations Championship",
           "24 nations, six groups of four, then the round of 16", euro, 3, 16, 1, False, True,
           False, sprite("star", "navy", "gold", "NC"),
           trophy("cup", "silver", "navy", 2, "NATIONS CHAMPIONSHIP"), groups)

tour = [nation_asset[n[0]] for n in NATIONS[:48]]
add_season("Seasonnationalteam", "World Nations Tour",
           "48 nations, eight match days, then the best 16 play it out", tour, 8, 16, 1, False,
           True, True, sprite("circle", "green", "white", "WNT"),
           trophy("globe", "gold", "green", 0, "WORLD NATIONS TOUR"))

LEAGUE_INFO = {
    "Coastline": ("SeasonCoastlineLeague", "Coastline League", "circle", "navy", "sky", "CL",
                  trophy("plate", "silver", "sky", 0, "COASTLINE LEAGUE")),
    "Highland": ("SeasonHighlandDivision", "Highland Division", "shield", "darkgreen", "gold",
                 "HD", trophy("cup", "silver", "green", 2, "HIGHLAND DIVISION")),
    "Riverlands": ("SeasonRiverlandsLeague", "Riverlands League", "hexagon", "blue", "white",
                   "RL", trophy("cup", "gold", "blue", 2, "RIVERLANDS LEAGUE")),
    "Sunvale": ("SeasonSunvaleLeague", "Sunvale League", "diamond", "orange", "claret", "SV",
                trophy("star", "gold", "orange", 2, "SUNVALE LEAGUE")),
}
for league, (asset, name, shape, p, s, ini, tr) in LEAGUE_INFO.items():
    lst = league_teams[league]
    full = 2 * (len(lst) - 1)
    if league == "Sunvale":
        add_season(asset, name, f"{len(lst)} clubs, {full} match days, then the top 8 "
                   "play best-of-three series", lst, full, 8, 3, True, True, True,
                   sprite(shape, p, s, ini, "stripes"), tr)
    else:
        add_season(asset, name, f"{len(lst)} clubs, home and away, {full} match days", lst,
                   full, 0, 1, True, True, True, sprite(shape, p, s, ini, "stripes"), tr)
        if league == "Coastline":
            half = len(lst) - 1
            add_season(asset + "Medium", name + " Medium",
                       f"{len(lst)} clubs, everyone once, {half} match days", lst, half, 0, 1,
                       True, True, False, sprite(shape, p, s, ini, "hoops"),
                       trophy("plate", "silver", "white", 0, "COASTLINE MEDIUM"))
            add_season(asset + "Short", name + " Short",
                       f"{len(lst)} clubs, a quick run of 6 match days", lst, 6, 0, 1, True,
                       True, False, sprite(shape, p, s, ini, "halves"),
                       trophy("plate", "bronze", "white", 0,
                              "COASTLINE SHORT"))

# The pure cup: the four strongest clubs of every league.
cup = [t for league in LEAGUES for t in league_teams[league][:4]]
add_season("SeasonFoundersCup", "Founders Cup", "16 clubs of four leagues, one match decides",
           cup, 0, 16, 1, False, False, True, sprite("shield", "claret", "gold", "FC", "sash"),
           trophy("cup", "gold", "claret", 2, "FOUNDERS CUP"))

add_season("SeasonWomensNationsCup", "Women's Nations Cup",
           "16 women's national teams, straight knock-out", women, 0, 16, 1, False, False, True,
           sprite("circle", "purple", "white", "WNC"),
           trophy("cup", "gold", "purple", 1, "WOMEN'S NATIONS CUP"))

league_assets = [a for a, *_ in LEAGUE_INFO.values()]
game_modes = [
    {"assetName": "GameModeQuickGame", "gameMode": "QuickGame",
     "gameSettingsStorageKeyPrefix": "QuickGame", "seasonsMenuTitle": "QUICK GAME",
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeTutorial", "gameMode": "Tutorial",
     "gameSettingsStorageKeyPrefix": "Tutorial", "seasonsMenuTitle": "TUTORIAL",
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeParty", "gameMode": "QuickGame",
     "gameSettingsStorageKeyPrefix": "PartyMode", "seasonsMenuTitle": "PARTY MODE",
     "partyMode": True, "recordingSupported": True},
    {"assetName": "GameModeShootout", "gameMode": "Shootout",
     "gameSettingsStorageKeyPrefix": "Shootout", "seasonsMenuTitle": "PENALTY SHOOT-OUT",
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeSpace", "gameMode": "Space",
     "gameSettingsStorageKeyPrefix": "Space", "seasonsMenuTitle": "FIVE-A-SIDE",
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeSkillgame", "gameMode": "Skillgame",
     "gameSettingsStorageKeyPrefix": "Skillgame", "seasonsMenuTitle": "SKILL GAME",
     "partyMode": False, "recordingSupported": False},
    {"assetName": "GameModeMultiplayer", "gameMode": "Multiplayer",
     "gameSettingsStorageKeyPrefix": "Multiplayer", "seasonsMenuTitle": "MULTIPLAYER",
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeSeasonLeagues", "gameMode": "Season",
     "gameSettingsStorageKeyPrefix": "SeasonLeagues", "seasonsMenuTitle": "LEAGUES",
     "filterSeasons": league_assets + ["SeasonCoastlineLeagueMedium",
                                       "SeasonCoastlineLeagueShort"],
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeSeasonCups", "gameMode": "Season",
     "gameSettingsStorageKeyPrefix": "SeasonCups", "seasonsMenuTitle": "CUPS",
     "filterSeasons": ["SeasonFoundersCup", "SeasonWomensNationsCup"],
     "partyMode": False, "recordingSupported": True},
    {"assetName": "GameModeSeasonNations", "gameMode": "Season",
     "gameSettingsStorageKeyPrefix": "SeasonNations", "seasonsMenuTitle": "NATIONS",
     "filterSeasons": ["SeasonEM", "Seasonnationalteam"],
     "partyMode": False, "recordingSupported": True},
]

party = [{"index": i} for i in range(4)]


def write(outdir, name, root):
    with open(os.path.join(outdir, name), "wb") as f:
        plistlib.dump(root, f, sort_keys=False)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "content")
    os.makedirs(outdir, exist_ok=True)
    write(outdir, "teams.plist", {"Teams": teams})
    write(outdir, "seasons.plist", {"Seasons": seasons})
    write(outdir, "gamemodes.plist", {"GameModes": game_modes})
    write(outdir, "party.plist", {"PartyPlayers": party})
    print(f"{len(teams)} teams, {len(seasons)} competitions, {len(game_modes)} entries")


if __name__ == "__main__":
    main()
