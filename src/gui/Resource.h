#pragma once
// Command, menu, toolbar, dialog and string IDs of the program's user
// interface. The numbers are those the commands carry, so tests and the
// context menu speak the same IDs.

namespace res {

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // the four recent files: 57616 .. 57619
constexpr int kRecentFileCount = 4;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status-bar indicators.
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int ID_INDICATOR_CAMERA = 59142;
constexpr int ID_INDICATOR_FACES = 59143;
constexpr int ID_INDICATOR_VERTICES = 59144;

// Camera tools (main toolbar).
constexpr int ID_ORBIT_TOOL = 32771;
constexpr int ID_MOVEVIEW_TOOL = 32772;
constexpr int ID_AROUND_TOOL = 32773;
constexpr int ID_ZOOM_TOOL = 32774;

// File exchange.
constexpr int ID_IMPORT_OBJ = 32775;
constexpr int ID_EXPORT_OBJ = 32783;

// Display switches.
constexpr int ID_SHOW_WIREFRAME = 32779;
constexpr int ID_SHOW_AXES = 32781;
constexpr int ID_SHOW_GRID = 32782;
constexpr int ID_SHOW_TEXTURE = 32792;
constexpr int ID_SHOW_OCTREE = 32797;
constexpr int ID_SHOW_POINTCLOUD = 32798;
constexpr int ID_SHOW_POINTS = 32799;
constexpr int ID_SHOW_CLOUDNORMALS = 32818;
constexpr int ID_VERTEX_NORMAL_MODE = 32819;
constexpr int ID_FACE_NORMAL_MODE = 32820;
constexpr int ID_SHOW_PROJECTEDPOINTS = 32822;
constexpr int ID_SHOW_PROJECTIONLINES = 32823;
constexpr int ID_SHOW_NEWMESH = 32824;
constexpr int ID_SHOW_ORIGINALMODEL = 32827;
constexpr int ID_SHOW_SPLATS = 32838;

// Lighting.
constexpr int ID_SET_LIGHTING = 32784;

// Selection toolbar.
constexpr int ID_SELECT_VERTEX = 32786;
constexpr int ID_SELECT_EDGE = 32787;
constexpr int ID_SELECT_FACE = 32788;
constexpr int ID_SELECT_SOLID = 32789;
constexpr int ID_SELECT_TOOL = 32790;

// Model commands (document).
constexpr int ID_LOOP_SUBDIVISION = 32778;
constexpr int ID_INITIAL_MESH = 32794;
constexpr int ID_HIERARCHICAL_SUBDIVISION = 32796;
constexpr int ID_SIMPLIFY_20 = 32802;
constexpr int ID_SIMPLIFY_50 = 32803;
constexpr int ID_SIMPLIFY_80 = 32804;
constexpr int ID_PROJECTION_SAMPLING = 32805;
constexpr int ID_OPTIMIZE_1 = 32821;
constexpr int ID_TWOSTEP_REFINE = 32826;
constexpr int ID_INCREMENTAL_CONNECTION = 32828;
constexpr int ID_TWOSTEP_CORRESPONDENCE = 32829;
constexpr int ID_ASPECT_RATIO = 32830;
constexpr int ID_TWOSTEP_RESTORE = 32831;
constexpr int ID_TWOSTEP_UPDATE = 32832;
constexpr int ID_SET_MATERIAL = 32833;
constexpr int ID_ENERGY_FUNCTION = 32834;
constexpr int ID_ADAPTIVE_SUBDIVISION = 32835;
constexpr int ID_ADD_SPLATS_IN_MODEL = 32836;
constexpr int ID_ADD_SPLAT_IN_SCENE = 32839;
constexpr int ID_OPTIMIZE_2 = 32840;
constexpr int ID_OPTIMIZE_3 = 32841;
constexpr int ID_SPACE_PARTITION = 32842;

// Context-menu moves.
constexpr int ID_MOVE_VERTEX_X = 32806;
constexpr int ID_MOVE_VERTEX_Y = 32807;
constexpr int ID_MOVE_VERTEX_Z = 32808;
constexpr int ID_MOVE_VERTEX_NORMAL = 32809;
constexpr int ID_MOVE_FACE_X = 32810;
constexpr int ID_MOVE_FACE_Y = 32811;
constexpr int ID_MOVE_FACE_Z = 32812;
constexpr int ID_MOVE_FACE_NORMAL = 32813;
constexpr int ID_MOVE_SOLID_X = 32814;
constexpr int ID_MOVE_SOLID_Y = 32815;
constexpr int ID_MOVE_SOLID_Z = 32816;
constexpr int ID_EDGE_OPERATIONS = 65535;  // "边操作": a plain entry, no command

// Menus, toolbars, dialogs.
constexpr int IDR_MAINFRAME = 128;     // main menu, main toolbar, accelerators
constexpr int IDR_SELECTBAR = 136;     // selection toolbar
constexpr int IDR_CONTEXT_MENU = 139;  // the select tool's context menu
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_SET_LIGHTING = 135;
constexpr int IDD_SET_MATERIAL = 141;
constexpr int IDD_SUBDIVISION = 143;

// Window IDs of the bars.
constexpr int AFX_IDW_TOOLBAR = 0xE800;
constexpr int AFX_IDW_STATUS_BAR = 0xE801;

}  // namespace res
