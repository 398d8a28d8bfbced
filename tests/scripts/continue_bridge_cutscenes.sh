#!/usr/bin/env bash
# Every cutscene of the bridge, and the time travel that brings the hero there, saved by the switch
# into it, is played again by Continue Game from its start and leads on to the place the story
# expects, where the player can act.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/continue_cutscenes.sh"

# cutscene | room | steps before the switch | where it leads | checks there (steps separated by ;)
cases=(
    "BeAttackedMovie|||Bridge01|expect state isAttacked true;expect state isCarBroken true;expect state section 1;expect shown bg/mapBtn"
    "WakeMovie|||Bridge01|expect state section 1;expect state currentSceneInId 3;expect music bridge"
    "UseStoneMovie||set section 4|Bridge01_1|expect state isGateOpenning true;expect hidden bg/gate"
    "EndUseStoneMovie||set section 4;set isGateOpenning true;set usedStone 6|Bridge01_1|expect has ghost_key;expect state isGateOpenning false;expect state isPlateOut true"
    "EndUseStoneMovieNoPlate||set section 4;set isGateOpenning true;set usedStone 2|Bridge01_1|expect lacks ghost_key;expect state isGateOpened true;tap bg/gate;expect remark no_response"
    "BeAttackedMirrorMovie||set section 4;set isRifle true|Bridge05|expect state isShoot true;tap bg/btn01;wait;tap bg/btn01;wait;expect scene Bridge05"
    "FinishTaskMovie||set section 4;set isShoot true|Bridge01_0|expect state section 5;expect state isLittleManDone true;expect remark little_man_done"
    "DropToolMovie||set section 5;set isLittleManDone true;set isLadderBroken false|Bridge06|expect state isLadderBroken true;tap bg/ladderbtn;expect remark ladder_fall"
    "TimeTravelMovie|bridge|set section 4|Bridge04|expect state isLadderBroken false;expect state isToolcaseFallen false;expect music task"
)

continue_cutscenes "$bin" "$tmp" "${cases[@]}"
echo "every bridge cutscene continues into a playable place"
