# The layer table: every folder of src/ with the folders it may include, lowest
# first. Its library links exactly these, and the layer check (ctest -R layer_)
# fails when a file includes a header of a folder that its own folder does not
# list here. A folder may only list folders above it in this table, so the
# graph has no cycle. A new folder is one line here, placed after everything it
# needs, plus its CMakeLists.txt with bq_library(<name>).
#
# A sub-folder listed here (engine/base) is a library of its own (engine_base),
# and the folder around it does not contain it.
set(BQ_LAYER_FOLDERS "")
macro(bq_layer folder)
  if("${folder}" IN_LIST BQ_LAYER_FOLDERS)
    message(FATAL_ERROR "Layers: '${folder}' is listed twice")
  endif()
  foreach(dep ${ARGN})
    if(NOT "${dep}" IN_LIST BQ_LAYER_FOLDERS)
      message(FATAL_ERROR "Layers: '${folder}' needs '${dep}', which is not listed above it "
                          "(a missing folder, or a cycle)")
    endif()
  endforeach()
  list(APPEND BQ_LAYER_FOLDERS ${folder})
  set(BQ_LAYER_DEPS_${folder} ${ARGN})
endmacro()

bq_layer(platform)
# The single-instance service base and the callback list, shared by every service.
bq_layer(engine/base platform)
bq_layer(storage engine/base platform)
bq_layer(engine storage engine/base platform)
# Team, competition and game-mode definition records and the painter of their logos and
# trophies: read by the profile, used everywhere.
bq_layer(competitions/records platform)
bq_layer(profile competitions/records engine storage engine/base platform)
bq_layer(competitions profile competitions/records engine storage engine/base platform)
bq_layer(match competitions/records profile engine storage engine/base platform)
bq_layer(control match competitions/records profile engine storage engine/base platform)
bq_layer(services profile competitions/records engine storage engine/base platform)
# The screens: menus never include the match; the match overlay sits on both.
bq_layer(menus services control competitions competitions/records profile engine storage
         engine/base platform)
bq_layer(hud menus services match control competitions competitions/records profile engine storage
         engine/base platform)
# The skill game's levels, course and steps, connected to the match by the scene.
bq_layer(skillgame match competitions/records profile engine storage engine/base platform)
bq_layer(scenes hud menus services control skillgame match competitions competitions/records
         profile engine storage engine/base platform)
