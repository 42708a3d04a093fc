# What the native and the browser builds share: the game's sources and the rule that
# embeds the level files. Included by the top CMakeLists.txt and platform/web.
set(PT_ROOT ${CMAKE_CURRENT_LIST_DIR})

# The game's layers, from the bottom; each links only the ones below it, and
# tests/lint/layers.py holds the includes to the same order.
# The engine: objects, layout, drawing seam, store, timed tasks, keys and focus.
set(PT_ENGINE_SOURCES
  engine/engine.cpp engine/input.cpp engine/layout.cpp engine/render.cpp engine/object.cpp engine/random.cpp
  engine/log.cpp engine/store.cpp engine/text_util.cpp engine/tween.cpp engine/day_clock.cpp engine/wake.cpp)
# The model: the game types, progress and its codes, packs, and the rules (puzzle/).
set(PT_MODEL_SOURCES
  core/Daily.cpp core/GameTypes.cpp core/Meanings.cpp core/Progress.cpp core/ProgressCode.cpp core/ProgressTransfer.cpp
  core/StoreLink.cpp core/Pack.cpp core/PackShelf.cpp
  puzzle/Board.cpp puzzle/Level.cpp puzzle/Progression.cpp puzzle/PackPlay.cpp)
# The screens: the widgets' look, the ads' routing and stand-ins, every screen, the scenes.
set(PT_SCREEN_SOURCES
  ui/Widgets.cpp ui/Icons.cpp
  ads/AdRouting.cpp ads/AdmobBanner.cpp ads/AdmobRewardAds.cpp ads/RewardAds.cpp ads/InterAdsDouble.cpp ads/Network.cpp
  ads/standin/OffNetwork.cpp ads/standin/TestNetwork.cpp ads/standin/TestCore.cpp ads/standin/TestFirst.cpp
  ads/standin/TestSecond.cpp ads/standin/TestAd.cpp
  screens/GameScene.cpp screens/Feedback.cpp screens/Lesson.cpp screens/BtnSetup.cpp
  screens/AudioPlay.cpp screens/StartScene.cpp screens/HomeScene.cpp screens/GameFace.cpp
  screens/Notice.cpp screens/Requests.cpp screens/Settings.cpp screens/SettingsProgress.cpp screens/Success.cpp
  screens/PackMaker.cpp screens/Packs.cpp
  scenes/Scenes.cpp scenes/PackScenes.cpp)
foreach(layer ENGINE MODEL SCREEN)
  list(TRANSFORM PT_${layer}_SOURCES PREPEND ${PT_ROOT}/)
endforeach()
# All of the game but the front-ends, as the browser builds it in one piece.
set(PT_GAME_SOURCES ${PT_ENGINE_SOURCES} ${PT_MODEL_SOURCES} ${PT_SCREEN_SOURCES})

# The game types, by the first field of each row of the table.
file(STRINGS ${PT_ROOT}/core/game_types.def PT_TYPE_ROWS REGEX "^GAME_TYPE\\(")
set(PT_GAME_TYPES "")
foreach(row IN LISTS PT_TYPE_ROWS)
  string(REGEX MATCH "^GAME_TYPE\\(([a-z0-9_]+)," _ "${row}")
  list(APPEND PT_GAME_TYPES ${CMAKE_MATCH_1})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PT_ROOT}/core/game_types.def)

# pt_embed_levels(HEADER [NO_MEANINGS]): a rule that writes HEADER from every type's level
# file and, unless NO_MEANINGS, its meanings file.
function(pt_embed_levels header)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_MEANINGS" "" "")
  list(JOIN PT_GAME_TYPES "," types)
  set(inputs "")
  set(meanings ON)
  if(arg_NO_MEANINGS)
    set(meanings OFF)
  endif()
  foreach(t IN LISTS PT_GAME_TYPES)
    list(APPEND inputs ${PT_ROOT}/data/levels/${t}.txt)
    if(meanings AND EXISTS ${PT_ROOT}/data/levels/${t}.meanings)
      list(APPEND inputs ${PT_ROOT}/data/levels/${t}.meanings)
    endif()
    if(EXISTS ${PT_ROOT}/data/levels/${t}.also)
      list(APPEND inputs ${PT_ROOT}/data/levels/${t}.also)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DOUT=${header} -DIN_DIR=${PT_ROOT}/data/levels -DTYPES=${types}
            -DMEANINGS=${meanings} -P ${PT_ROOT}/tools/embed_levels.cmake
    DEPENDS ${inputs} ${PT_ROOT}/tools/embed_levels.cmake ${PT_ROOT}/core/game_types.def
    COMMENT "Embedding level files")
endfunction()
