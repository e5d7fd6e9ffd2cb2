#pragma once
// Turns a readable mission description into the mission folder's "mission" world stream and
// its "mission" text (title, player names, province names), by building the world and
// writing it with the game's own serialisation.
//
// The description is one statement a line; "//" and "#" start comments. A "player" or
// "province" line opens that record; the lines after it fill it:
//
//   title The Border War
//   resources gold metl ston
//   units Pikeman Archer            (every player's recruitable types, unless it names its own)
//   player 0                        (ids count from 0 in order)
//     name Aldric                   units ...   capital 0|none   skills 2 2 2 (0..47)
//     computer 0|selectable|N       herovalue 0                  army 10 4   treasury 500 50 20
//   province 0
//     name Northmarch               owner 0|none                 income 5 1 1
//     castle 100 [moat] [walls] [catapults N] [market] [bank] [tavern] [guild]
//            [metalmine] [stonemine]
//     rect 0 0 99 99                castlepoint 50 50            armypoint 40 60
//     garrison 5 2                  neighbours 1 2
//     site 50 50                    (the province's seed point on the drawn map)
//   land 512 240 60 7               (map width, height, how far the coast reaches beyond a
//                                    site, noise seed; before the first player)
//   water 130 200 30                (sea inside the land: a lake or a bay; before the first player)
//   rough 3 7                       (rough ground keeps two provinces apart; before the first player)
//   (the rectangle, the two points and the neighbours are what the drawn map gives: the picture
//   generator refuses a description that disagrees and prints them with --land FILE)
//   header N   header2 N   condition1 KIND VALUES...   condition2 KIND [VALUE]
//   extra VALUE KIND PLAYERBYTES... [RESOURCEBYTES...]
//
// A condition or extra record lists exactly the values its kind puts in the stream:
// condition1 kinds 0, 1 and 4 one byte, kind 2 a count per unit type and two bytes, kind 3
// a byte per resource and two bytes, other kinds none; condition2 kind 1 a byte, kind 2 a
// 16-bit value, other kinds none; an extra record a byte per player, then for kinds 0 and 1
// a byte per resource.
//
// Every index is checked, neighbour links must be listed from both sides, a capital must be
// its player's, there are at most six players (one per flag colour), and a neutral province
// has no garrison line (an owned one without it gets an empty garrison).

#include <cstdint>
#include <string>
#include <vector>

namespace MissionCompiler {

// False with a message naming the line when the description is refused.
bool Compile(const std::string& description, std::vector<uint8_t>& worldStream, std::string& missionText,
             std::string& error);

} // namespace MissionCompiler
