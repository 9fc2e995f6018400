/* Numbers shared by the resource script and the program. */
#ifndef DENTOPLEX_RESOURCE_IDS_H
#define DENTOPLEX_RESOURCE_IDS_H

/* Dialog templates */
#define IDD_MAIN 100
#define IDD_CREDITS 101
#define IDD_RIDDLE 102

/* Icon groups */
#define ICON_GROUP_GEARS 1
#define ICON_GROUP_CHIP 2
#define ICON_GROUP_SMILE 3
#define ICON_GROUP_COOL 4
#define ICON_GROUP_QUESTION 5
#define ICON_GROUP_HERO 6
#define ICON_GROUP_NO_ENTRY 7

/* Data resources, all under the type name "RC_DATA" */
#define IDR_LOGO 1001
#define IDR_FONT_STRIP 1002
#define IDR_MUSIC 14567

/* Main window: input fields, in reading order */
#define IDC_RATIO 11
#define IDC_CENTRE_DISTANCE 12
#define IDC_POWER 13
#define IDC_INPUT_SPEED 14
#define IDC_PRESSURE_ANGLE 15
#define IDC_ELASTIC_LIMIT 16
#define IDC_SAFETY_FACTOR 17
/* Main window: result fields */
#define IDC_OUTPUT_SPEED 19
#define IDC_INPUT_DIAMETER 20
#define IDC_OUTPUT_DIAMETER 21
#define IDC_MODULE 23
#define IDC_INPUT_TEETH 24
#define IDC_OUTPUT_TEETH 25
/* Main window: the rest */
#define IDC_FRAME 200
#define IDC_STATUS 205
#define IDC_QUIT 400
#define IDC_HEROES 401
#define IDC_GENERATE 402
#define IDC_RIDDLE 403

/* Credits dialog */
#define IDC_VOTE 404
#define IDC_NEVER 405

/* Riddle dialog */
#define IDC_ANSWER 206
#define IDC_KNOW_ANSWER 406
#define IDC_LOL 407

#endif
