// The Economic Advisor's report, country view. Economic worries of none replace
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
Y                       THIS       REGION     REGION     REGION
Y                       COUNTRY    AVERAGE    HIGHEST    LOWEST
S #
S #
S   Income per head     #          #          #          #
S   National product    #          #          #          #
S   Growth              #          #          #          #
S   Program funds       #          #          #          #
S   Military spending   #          #          #          #
S Bloc leader: #
S
Y QUALITY OF LIFE
Y                       QUALITY   ETHIC  POLICE  INCOME
Y                       OF LIFE          LEVEL   PER HEAD
# #                     #         #      #       #
S #                     #         #      #       #
S The world             #         #      #       #
S
Y                       THIS       REGION     REGION     REGION
Y                       COUNTRY    AVERAGE    HIGHEST    LOWEST
S #
S #
S   Quality of life     #          #          #          #
S   Income per head     #          #          #          #
S   Ethic               #          #          #          #
S                       #          #          #          #
S   Peace               #          #          #          #
S                       #          #          #          #
S                       #          #          #          #
