#!/usr/bin/env bash
# Every cutscene of the house, saved by the switch into it, is played again by Continue Game from
# its start and leads on to the place the story expects, with what it changed: the dog gone, the
# Stone of Flame lying in the hall after a burnt coat, the old man's gifts of each section handed
# over in the green door's room, the broken door. The destroyed door leads on through time to
# the bridge.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$here/lib/continue_cutscenes.sh"

met="set isOldGuyShown2 true;set isGreenKey true;give green_key;wait"
# cutscene | room | steps before the switch | where it leads | checks there (steps separated by ;)
cases=(
    "DogShowMovie|||House02|expect state isDogShown true;expect state currentSceneInId 4;tap bg/dog;expect remark dog1"
    "DogStep1Movie|||House02|expect state isDogStep1 true;expect hidden bg/dog;expect hidden bg/stone;tap bg/btn02;wait;expect scene House06"
    "DogStep1Movie||set isFlameStoneGenerated true|House02|expect state isFlameStoneShown true;tap bg/stone;expect has fire_stone"
    "FireStoneMovie||set isDogStep1 true|House02|tap bg/stone;expect has fire_stone"
    "OldGuy2Movie||set section 2|House10|expect state isOldGuyShown2 true;expect items green_key;tap bg/oldman;expect remark oldman1"
    "OldGuy3Movie||set section 3;$met|House10|expect state section 4;expect items liquid,green_key"
    "OldGuy4Movie||set section 5;set isLiquid true;$met|House10|expect state section 6;expect items watch,green_key;expect hidden bg/oldman"
    "DestroyDoorMovie||set section 4;$met|Bridge04|expect state isDoorDestroyed true"
    "TimeTravelMovie|green_door|set section 3;$met|House10|expect state section 4;expect items liquid,green_key"
    "TimeTravelMovie|finish|set section 5;set isLiquid true;$met|House10|expect state section 6;expect items watch,green_key"
    "GreenDoorMovie||set section 6;set isWatch true;give watch;wait|House10|expect shown bg/doorbreak;tap bg/btn01;wait;expect scene House09"
)

continue_cutscenes "$bin" "$tmp" "${cases[@]}"
echo "every house cutscene continues into the place the story expects"
