// The Economic Advisor's report, regional view. Economic worries of none replace
// the 19 characters from their field's '#' by "few"; a last rank replaces
// "number # " by "last ". The '|' marks bound the comparison with home that
// the U.S.'s own report leaves out.
Y ECONOMIC ADVISOR'S REPORT
S
S The quality of life in &&.
S Economic worries among the people of & come to #      on our scale.
S They rank number # of the seven concerns that weigh on them.
S | At home the quality of life&.|||
S
Y THE ECONOMY OF #
Y                       INCOME      NATIONAL GROWTH    ECONOMIC
Y                       PER HEAD    PRODUCT            INFLUENCE
# #                     #        #           #              >
S #                     #        #           #              >
S The world             #        #           #
S
Y MEMBERS OF THE REGION&
S
Y QUALITY OF LIFE
Y                       QUALITY   ETHIC  POLICE  INCOME
Y                       OF LIFE          LEVEL   PER HEAD
# #                     #         #      #       #
S #                     #         #      #       #
S The world             #         #      #       #
S
Y MEMBERS OF THE REGION&
